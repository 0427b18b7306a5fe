#pragma once
// Where the playfield lies in the play scene's world (camera at the origin, 50 units high on a
// 9:16 screen, more on narrower ones). Interface bars must stay outside the aiming band.
namespace game::layout {

constexpr float kCell = 2.4f;
constexpr float kBoardLeft = -10.8f;  // inner faces of the side walls
constexpr float kBoardRight = 10.8f;
constexpr float kBoardBottom = -12.2f;                  // bottom of row 0
constexpr float kBoardTop = kBoardBottom + 13 * kCell;  // 19.0: inner face of the top wall
// Row 0 sits right above the launch line, so the blocks that end a level are seen to reach it.
constexpr float kLaunchY = -12.8f;        // the launch line
constexpr float kFloorTop = -13.4f;       // a ball below this has landed
constexpr float kAimBandBottom = -17.8f;  // "PlaygroundLeftBottom"
constexpr float kAimBandTop = 20.5f;      // "PlaygroundRightTop"
constexpr float kBallRadius = 0.35f;
constexpr float kAimMarkerDistance = 1.2f;  // "LaunchPointCircle" ahead of the pivot

// Physics layers.
constexpr int kWallLayer = 8;
constexpr int kBallLayer = 9;

// Drawing order of world objects.
constexpr int kOrderBackground = -100;
constexpr int kOrderBorder = 1;
constexpr int kOrderLaser = 8;
constexpr int kOrderBlock = 10;
constexpr int kOrderTrajectory = 15;
constexpr int kOrderBall = 20;
constexpr int kOrderLabel = 25;
constexpr int kOrderParticles = 30;

}  // namespace game::layout
