#pragma once

#include <string_view>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

namespace Engine {

// A designer-made path that cars drive along, evaluated by distance travelled.
//
// The points are in the object's local space, so the path moves, turns and scales with its
// object; every result is in world space. Polyline joins the points with straight segments;
// Smooth runs a centripetal Catmull-Rom curve through every point. A looped path also joins
// the last point back to the first. Distances are arc length in world units, so equal distance
// steps are equal steps along the path.
//
// The arc-length table is sampled once after the points, mode, loop flag or the object's
// world scale change, on the next query. Distances apply the object's LossyScale to the local
// path, so they are exact for any scale of the object itself and for uniformly scaled parents.
// Points repeated one after another count once.
// Degenerate paths: no point gives the object's own position, a single distinct point gives
// that point; both have length 0 and the identity orientation. Main thread only.
class DrivingPath : public Component {
public:
    enum class Mode { Polyline, Smooth };

    DrivingPath() = default;

    // [local units]
    const std::vector<Vector3>& Points() const { return points_; }
    void SetPoints(std::vector<Vector3> points);
    Mode GetMode() const { return mode_; }
    void SetMode(Mode mode);
    bool Looped() const { return looped_; }
    void SetLooped(bool looped);

    // [world units]; 0 for a path of fewer than two distinct points.
    float Length() const;
    // An open path clamps to [0, Length]; a looped one wraps into [0, Length), negative
    // distances included. A zero-length path or a NaN distance gives 0.
    float StandardizeDistance(float distance) const;
    // The world position at `distance` [world units] from the first point, standardized first.
    Vector3 EvaluatePositionAtDistance(float distance) const;
    // Looks along the path's world direction of travel there, with up as close to the world up
    // as possible. At a polyline corner it looks along the segment that starts there (at the
    // end of an open path, along the last one).
    Quaternion EvaluateOrientationAtDistance(float distance) const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    struct Sample {
        float distance = 0.0f;  // [world units] from the first point
        float u = 0.0f;         // segment index plus the parameter within it, 0..1
        Vector3 local;          // the local point there
    };

    // Rebuilds the table when the inputs or the world scale changed since the last build.
    void Refresh() const;
    void Rebuild(const Vector3& scale) const;
    Vector3 LocalAt(float u) const;
    // Index of the sample that starts the interval holding `distance` (standardized).
    std::size_t IntervalAt(float distance) const;

    std::vector<Vector3> points_;
    Mode mode_ = Mode::Polyline;
    bool looped_ = false;

    // Derived from the fields above, rebuilt lazily.
    mutable bool dirty_ = true;
    mutable Vector3 tableScale_;
    mutable std::vector<Vector3> distinct_;  // consecutive duplicates removed
    mutable std::vector<Sample> samples_;
};

template <>
struct EnumNames<DrivingPath::Mode> {
    static constexpr std::string_view names[] = {"Polyline", "Smooth"};
};

}  // namespace Engine
