#include "engine/Path/DrivingPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Core/Transform.h"

namespace Engine {

namespace {

// Points closer than this [local units] count as one.
constexpr float kSamePoint = 1e-5f;
// A smooth path's table: each segment starts as this many pieces, each split in halves while
// the halves differ in length by more than kEvenness of their sum, or bend away from their
// chord by more than kStraightness, at most kMaxSplitDepth times.
constexpr int kPiecesPerSegment = 8;
constexpr float kEvenness = 0.02f;
constexpr float kStraightness = 4e-4f;
constexpr int kMaxSplitDepth = 10;

// A point of the centripetal Catmull-Rom segment from p1 to p2 (Barry-Goldman form), at
// s in [0, 1]. Neighbouring points must be distinct, so that every knot interval is positive.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                   float s) {
    const float t0 = 0.0f;
    const float t1 = t0 + std::sqrt(Vector3::Distance(p0, p1));
    const float t2 = t1 + std::sqrt(Vector3::Distance(p1, p2));
    const float t3 = t2 + std::sqrt(Vector3::Distance(p2, p3));
    const float t = t1 + (t2 - t1) * s;
    const auto mix = [t](const Vector3& a, const Vector3& b, float ta, float tb) {
        return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
    };
    const Vector3 a1 = mix(p0, p1, t0, t1);
    const Vector3 a2 = mix(p1, p2, t1, t2);
    const Vector3 a3 = mix(p2, p3, t2, t3);
    const Vector3 b1 = mix(a1, a2, t0, t2);
    const Vector3 b2 = mix(a2, a3, t1, t3);
    return mix(b1, b2, t1, t2);
}

}  // namespace

void DrivingPath::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    dirty_ = true;
}

void DrivingPath::SetMode(Mode mode) {
    mode_ = mode;
    dirty_ = true;
}

void DrivingPath::SetLooped(bool looped) {
    looped_ = looped;
    dirty_ = true;
}

void DrivingPath::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("points", points_);
    visitor("mode", mode_);
    visitor("looped", looped_);
    dirty_ = true;
}

float DrivingPath::Length() const {
    Refresh();
    return samples_.empty() ? 0.0f : samples_.back().distance;
}

float DrivingPath::StandardizeDistance(float distance) const {
    const float length = Length();
    if (!(length > 0.0f) || std::isnan(distance)) {
        return 0.0f;
    }
    if (!looped_) {
        return std::clamp(distance, 0.0f, length);
    }
    if (!std::isfinite(distance)) {
        return 0.0f;
    }
    float wrapped = std::fmod(distance, length);
    if (wrapped < 0.0f) {
        wrapped += length;
    }
    return wrapped < length ? wrapped : 0.0f;  // -tiny + length can round up to length
}

Vector3 DrivingPath::EvaluatePositionAtDistance(float distance) const {
    const float d = StandardizeDistance(distance);  // refreshes the table
    const Transform& transform = GetTransform();
    if (samples_.size() < 2) {
        return transform.TransformPoint(distinct_.empty() ? Vector3::Zero : distinct_.front());
    }
    const std::size_t i = IntervalAt(d);
    const Sample& a = samples_[i];
    const Sample& b = samples_[i + 1];
    const float span = b.distance - a.distance;
    const float f = span > 0.0f ? std::clamp((d - a.distance) / span, 0.0f, 1.0f) : 0.0f;
    float u = a.u + (b.u - a.u) * f;
    if (mode_ == Mode::Smooth && span > 0.0f) {
        // One correction step: the interval is nearly straight, so the chord from its start
        // measures the distance reached; move the parameter by what is still missing.
        const float reached = Vector3::Scale(LocalAt(u) - a.local, tableScale_).Length();
        u = std::clamp(u + (d - a.distance - reached) / span * (b.u - a.u), a.u, b.u);
    }
    return transform.TransformPoint(LocalAt(u));
}

Quaternion DrivingPath::EvaluateOrientationAtDistance(float distance) const {
    const float d = StandardizeDistance(distance);
    if (samples_.size() < 2) {
        return Quaternion::Identity;
    }
    const std::size_t i = IntervalAt(d);
    const Vector3 direction =
        GetTransform().TransformVector(samples_[i + 1].local - samples_[i].local);
    return Quaternion::LookRotation(direction, Vector3::Up);
}

void DrivingPath::Refresh() const {
    const Vector3 scale = GetTransform().LossyScale();
    if (dirty_ || !(scale == tableScale_)) {
        Rebuild(scale);
    }
}

void DrivingPath::Rebuild(const Vector3& scale) const {
    dirty_ = false;
    tableScale_ = scale;
    distinct_.clear();
    samples_.clear();
    for (const Vector3& point : points_) {
        if (distinct_.empty() || Vector3::Distance(distinct_.back(), point) > kSamePoint) {
            distinct_.push_back(point);
        }
    }
    if (looped_) {
        while (distinct_.size() > 1 &&
               Vector3::Distance(distinct_.back(), distinct_.front()) <= kSamePoint) {
            distinct_.pop_back();
        }
    }
    if (distinct_.size() < 2) {
        return;
    }
    const std::size_t segments = looped_ ? distinct_.size() : distinct_.size() - 1;
    samples_.push_back({0.0f, 0.0f, distinct_.front()});
    const auto append = [&](float u, const Vector3& local) {
        const Sample& previous = samples_.back();
        const float chord = Vector3::Scale(local - previous.local, scale).Length();
        samples_.push_back({previous.distance + chord, u, local});
    };
    if (mode_ == Mode::Polyline) {
        for (std::size_t segment = 1; segment <= segments; ++segment) {
            append(static_cast<float>(segment), distinct_[segment % distinct_.size()]);
        }
        return;
    }
    // Splits a piece of curve until its two halves are equally long and together as long as
    // their chord, so that distance is close to linear in the parameter inside each interval.
    const auto split = [&](auto& self, float u0, const Vector3& p0, float u1, const Vector3& p1,
                           int depth) -> void {
        const float um = 0.5f * (u0 + u1);
        const Vector3 pm = LocalAt(um);
        const float a = Vector3::Scale(pm - p0, scale).Length();
        const float b = Vector3::Scale(p1 - pm, scale).Length();
        const float chord = Vector3::Scale(p1 - p0, scale).Length();
        const bool uneven = std::fabs(a - b) > kEvenness * (a + b);
        const bool bent = a + b - chord > kStraightness * (a + b);
        if (depth < kMaxSplitDepth && (uneven || bent)) {
            self(self, u0, p0, um, pm, depth + 1);
            self(self, um, pm, u1, p1, depth + 1);
        } else {
            append(um, pm);
            append(u1, p1);
        }
    };
    for (std::size_t segment = 0; segment < segments; ++segment) {
        for (int piece = 0; piece < kPiecesPerSegment; ++piece) {
            const float u0 = static_cast<float>(segment) +
                             static_cast<float>(piece) / static_cast<float>(kPiecesPerSegment);
            const float u1 = static_cast<float>(segment) +
                             static_cast<float>(piece + 1) / static_cast<float>(kPiecesPerSegment);
            split(split, u0, samples_.back().local, u1, LocalAt(u1), 0);
        }
    }
}

Vector3 DrivingPath::LocalAt(float u) const {
    const std::size_t n = distinct_.size();
    const std::size_t segments = looped_ ? n : n - 1;
    const float clamped = std::clamp(u, 0.0f, static_cast<float>(segments));
    const std::size_t segment = std::min(static_cast<std::size_t>(clamped), segments - 1);
    const float s = clamped - static_cast<float>(segment);
    const Vector3& p1 = distinct_[segment];
    const Vector3& p2 = distinct_[(segment + 1) % n];
    if (mode_ == Mode::Polyline) {
        return p1 + (p2 - p1) * s;
    }
    // Neighbours: wrapped on a loop; mirrored beyond the ends of an open path.
    const Vector3 p0 = looped_        ? distinct_[(segment + n - 1) % n]
                       : segment == 0 ? p1 * 2.0f - p2
                                      : distinct_[segment - 1];
    const Vector3 p3 = looped_           ? distinct_[(segment + 2) % n]
                       : segment + 2 < n ? distinct_[segment + 2]
                                         : p2 * 2.0f - p1;
    return CatmullRom(p0, p1, p2, p3, s);
}

std::size_t DrivingPath::IntervalAt(float distance) const {
    // The last sample at or before `distance`, kept below the final sample.
    const auto after = std::upper_bound(samples_.begin(), samples_.end(), distance,
                                        [](float d, const Sample& s) { return d < s.distance; });
    const std::size_t index = static_cast<std::size_t>(after - samples_.begin());
    return std::clamp<std::size_t>(index, 1, samples_.size() - 1) - 1;
}

}  // namespace Engine
