#pragma once

// Float functions that give the same bits on every build. The C libraries behind the desktop and
// the browser builds round sin, cos, atan2 and the like differently in the last bit now and then,
// and a run's world then drifts apart from one build to the other. These are made of + - * / and
// sqrt in double precision only, which every IEEE machine rounds alike, and are near enough to
// the true value that the float result is nearly always the correctly rounded one.
namespace bl::portable {

float sin(float radians);
float cos(float radians);
float tan(float radians);
float asin(float x);
float acos(float x);
float atan2(float y, float x);
float exp(float x);
float hypot(float x, float y);

}  // namespace bl::portable
