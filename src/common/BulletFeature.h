#pragma once
// The kind of hit passed to an enemy's full damage operation.
enum class BulletFeature { Normal = 0, Explosion = 1, Shocking = 2 };
