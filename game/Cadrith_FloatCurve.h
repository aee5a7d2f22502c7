#pragma once

// FloatCurve: the key-framed float curve the game's fades, slides and
// splash logos follow (linear between keys). Each owner reads its keys from
// "<exe>\Resources\Interpolators\<Owner>_<curve>", clears the loop flag when
// it starts (a one-shot curve stops at its last key and keeps that value),
// restarts it by setting currentTime to 0 and saves it with its own data.

#include "framework/Orvane_Interpolator.h"

using FloatCurve = Orvane::Interpolator<float, Orvane::LinearInterpolation<float>>;

// Reads the keys of curveName ("FadeClass_fadeIn") from the executable's
// interpolator folder; a missing file leaves the curve without keys.
inline void ReadCurveKeys(FloatCurve& curve, std::string_view curveName) {
    curve.ReadKeys(Orvane::KeyFilePath(curveName));
}
