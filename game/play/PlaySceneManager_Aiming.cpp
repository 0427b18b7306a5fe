// Aiming by touch or slider, and the trajectory preview.
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "game/play/PlaySceneManager.h"

namespace game {

using engine::GameObject;
using engine::Input;
using engine::Vec2;
using engine::Vec3;

void PlaySceneManager::CheckInputs() {
    const bool held = Input::GetMouseButton(0);
    const bool released = Input::GetMouseButtonUp(0);
    // A press belongs to what it lands on: one that starts on a control (a button, a panel)
    // never aims or launches, even once that control has closed the panel over the board.
    if (Input::GetMouseButtonDown(0)) {
        pressOnSlider_ = SliderForLaunch && SliderForLaunch->isDragging();
        pressSpent_ = !pressOnSlider_ && engine::UISystem::IsPointerOverUI();
    }
    if (held && !pressSpent_ && CanLaunch && !UIOpen && !UsingSlider && !CheckIfOutsideOfScreen()) {
        LaunchCalculationStarted = true;
        RotateLaunchPoint();
        TrajectoryFunctions();
        UsingScreen = true;
    }
    if (released && !pressSpent_ && CanLaunch && !UIOpen && !UsingSlider &&
        LaunchCalculationStarted) {
        StartLaunch();
        UsingScreen = false;
    }
    if (released && pressOnSlider_ && CanLaunch && !UIOpen && UsingSlider &&
        LaunchCalculationStarted) {
        StartLaunch();
        UsingSlider = false;
    }
    if (released) pressOnSlider_ = false;
}

void PlaySceneManager::CancelAim() {
    LaunchCalculationStarted = false;
    UsingScreen = false;
    UsingSlider = false;
    // The finger still down must lift before it can aim again.
    pressSpent_ = true;
    pressOnSlider_ = false;
    if (TrajectoryPointPool) TrajectoryPointPool->SetActive(false);
}

void PlaySceneManager::StartLaunch() {
    launchRoutine_ = StartCoroutine(LaunchTheBalls());
    if (TrajectoryPointPool) TrajectoryPointPool->SetActive(false);
    LaunchCalculationStarted = false;
}

bool PlaySceneManager::CheckIfOutsideOfScreen() const {
    engine::Camera* camera = cam ? cam : engine::Camera::main();
    if (!camera) return true;
    Vec2 m = Input::mousePosition();
    float y = camera->ScreenToWorldPoint({m.x, m.y, 0}).y;
    return y < bottomLimitY || y >= topLimitY;
}

void PlaySceneManager::RotateLaunchPoint() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !LaunchPoint) return;
    Vec3 p = camera->WorldToScreenPoint(LaunchPoint->transform().position());
    Vec2 m = Input::mousePosition();
    float theta = std::atan2(m.y - p.y, m.x - p.x) * 57.29578f;
    if (theta > 180 - MinAngle)
        theta = 180 - MinAngle;
    else if (theta < MinAngle)
        theta = std::fabs(theta) < 90 ? MinAngle : 180 - MinAngle;
    LaunchPoint->transform().SetRotation(theta - 90);
}

void PlaySceneManager::RotateLaunchPoint_Slider() {
    if (!CanLaunch || UIOpen || UsingScreen || !SliderForLaunch || !LaunchPoint) return;
    LaunchCalculationStarted = true;
    UsingSlider = true;
    LaunchPoint->transform().SetRotation(SliderForLaunch->value() - 90);
    TrajectoryFunctions();
}

void PlaySceneManager::TrajectoryFunctions() {
    if (TrajectoryPointPool) TrajectoryPointPool->SetActive(true);
    if (Trajectory_Started)
        UpdateTrajectory();
    else
        StartTrajectory();
}

Vec2 PlaySceneManager::ReturnTrajectoryPointPosition(float t) {
    if (!Balls || !LaunchPointCircle) return {};
    Vec2 origin = Balls->transform().position().xy();
    LaunchDirection = LaunchPointCircle->transform().position().xy() - origin;
    return origin + LaunchDirection * t;
}

void PlaySceneManager::StartTrajectory() {
    for (int i = 0; i < Trajectory_NumberOfPoints; ++i) {
        GameObject* point =
            engine::Templates::Instantiate(Trajectory_PointPrefab, TrajectoryPointPool);
        Trajectory_PointsArray[i] = point;
        if (point)
            point->transform().SetPosition(
                Vec3(ReturnTrajectoryPointPosition(Trajectory_SpaceBetweenPoints * (i + 1))));
    }
    // The bounce points are made with the others, so a first aim that meets no wall does
    // not leave the preview without them for the rest of the level.
    for (int i = 0; i < Trajectory_NumberOfBouncePoints; ++i) {
        GameObject* point =
            engine::Templates::Instantiate(Trajectory_PointPrefab, TrajectoryPointPool);
        Trajectory_BouncePointsArray[i] = point;
        if (point) point->SetActive(false);
    }
    TrajectoryBounce();
    Trajectory_Started = true;
}

void PlaySceneManager::UpdateTrajectory() {
    for (int i = 0; i < Trajectory_NumberOfPoints; ++i)
        if (GameObject* point = Trajectory_PointsArray[i])
            point->transform().SetPosition(
                Vec3(ReturnTrajectoryPointPosition(Trajectory_SpaceBetweenPoints * (i + 1))));
    TrajectoryBounce();
}

void PlaySceneManager::TrajectoryBounce() {
    if (!Balls) return;
    ReturnTrajectoryPointPosition(0);  // refreshes LaunchDirection
    auto hit = engine::Physics2D::Raycast(Balls->transform().position().xy(), LaunchDirection, 1e4f,
                                          Trajectory_LayerMask);
    bool side = hit && hit->collider && hit->collider->gameObject().CompareTag("Border");
    bool top = hit && hit->collider && hit->collider->gameObject().CompareTag("Border_Top");
    // The main points run on past the first wall; those beyond it would be drawn off the
    // board, so only the ones up to the wall show.
    const float reach = hit ? hit->distance : std::numeric_limits<float>::infinity();
    const float spacing = Trajectory_SpaceBetweenPoints * LaunchDirection.Length();
    for (int i = 0; i < Trajectory_NumberOfPoints; ++i)
        if (GameObject* point = Trajectory_PointsArray[i])
            point->SetActive(spacing * (i + 1) <= reach);
    // Near a corner the bounce meets the next wall within its few units: it stops there too.
    float bounceReach = std::numeric_limits<float>::infinity();
    if (side || top) {
        const Vec2 away = ReturnTrajectoryBouncePointPosition(hit->point, 1, top) - hit->point;
        constexpr float kOffWall = 0.01f;
        if (auto next = engine::Physics2D::Raycast(hit->point + away * kOffWall, away, 1e4f,
                                                   Trajectory_LayerMask))
            bounceReach = next->distance + kOffWall;
    }
    for (int i = 0; i < Trajectory_NumberOfBouncePoints; ++i) {
        GameObject* point = Trajectory_BouncePointsArray[i];
        if (!point) continue;
        // No tagged wall ahead: no bounce to show, rather than a stale one.
        point->SetActive((side || top) && static_cast<float>(i) <= bounceReach);
        if (side || top)
            point->transform().SetPosition(
                Vec3(ReturnTrajectoryBouncePointPosition(hit->point, static_cast<float>(i), top)));
    }
}

Vec2 PlaySceneManager::ReturnTrajectoryBouncePointPosition(Vec2 startPos, float t, bool topBorder) {
    ReturnTrajectoryPointPosition(0);
    Vec2 n = LaunchDirection.Length() > 0.00001f ? LaunchDirection.Normalized() : Vec2{};
    if (!topBorder) return {startPos.x - n.x * t, startPos.y + n.y * t};
    return {startPos.x + n.x * t, startPos.y - n.y * t};
}

}  // namespace game
