#pragma once

namespace Utils {

// Something that holds run-time state (spawned objects, running flows) that its owner must be
// able to release before the object is used again or put away.
class IDisposable {
public:
    virtual ~IDisposable() = default;

    // Releases what the object holds; calling it again does nothing more.
    virtual void Dispose() = 0;

protected:
    IDisposable() = default;
    IDisposable(const IDisposable&) = default;
    IDisposable& operator=(const IDisposable&) = default;
};

}  // namespace Utils
