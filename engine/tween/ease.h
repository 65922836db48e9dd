// Easing curves for tweens: each maps progress t in [0, 1] to an eased factor, 0 at t = 0 and 1
// at t = 1 exactly (tweens clamp their progress before easing). OutBack overshoots 1 on the way.
//
// `Default` is out-quad and `Flash` is in-out sine with exact ends. Level data (fly ramps) and
// screens are tuned against both, so neither may change.
#pragma once

namespace Engine {

enum class Ease {
    Linear,
    OutQuad,
    InOutQuad,
    OutQuint,
    InOutSine,
    InExpo,
    OutBack,
    /// Out-quad: what a tween uses unless told otherwise.
    Default,
    /// In-out sine with exact ends.
    Flash,
};

namespace Eases {

/// The eased factor of `ease` at progress `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

}  // namespace Eases

}  // namespace Engine
