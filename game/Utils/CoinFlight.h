#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasRect.h"
#include "game/Core/Singleton/Singleton.h"

namespace Utils {

// Coins that fly from where money was earned to the money counter of the HUD, reached through
// Instance(). The coins are a fixed pool of canvas images (_coins), free while their object is
// inactive; a flight asked for while too few are free flies those there are, or none. Each coin
// rises a little, then curves onto _target (followed while it moves), shrinking, and the target
// gives a small bump when a coin lands. Nothing here touches money: the payment is already made.
class CoinFlight : public Core::Singleton::Singleton<CoinFlight> {
public:
    // Sends up to _perFlight coins, _spacing apart, from `worldPosition` as the main camera
    // shows it; nothing when that point is off the picture (the player did not see it earned).
    void Fly(const Engine::Vector3& worldPosition);
    // Sends them from a point on the picture [screen pixels, bottom-left origin].
    void FlyFromScreen(const Engine::Vector3& screenPosition);
    // Coins in the air.
    int Flying() const;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // Frees every coin and sizes the flights' progress to the pool.
    void Awake() override;

private:
    struct Flight {
        Engine::Vector3 from;   // [screen pixels]
        float progress = 0.0f;  // 0..1 along the way
    };
    void Place(std::size_t index);
    void Land(std::size_t index);
    // Screen pixels per reference pixel of the canvas the coins fly on.
    float PixelsPerUnit() const;

    std::vector<Engine::Ref<Engine::CanvasRect>> _coins;
    Engine::Ref<Engine::CanvasRect> _target;
    int32_t _perFlight = 3;
    float _duration = 0.6f;        // [s] one coin's flight
    float _spacing = 0.08f;        // [s] between two coins' starts
    float _rise = 90.0f;           // [reference px] how far a coin first rises
    float _landScale = 0.6f;       // the coin's scale when it lands
    std::vector<Flight> flights_;  // one per coin of _coins
};

}  // namespace Utils
