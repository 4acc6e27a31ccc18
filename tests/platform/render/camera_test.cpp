// Cameras: rays through the lens, projection back to the screen, the GL
// matrices agreeing with both, and the main-camera registry.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/device/screen.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_file.h"
#include "support/world_fixture.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Rect;
using engine::Vec3;
using engine::Vec4;

// Tests a camera's lens in both directions, screen point to ray and world point to screen, then
// its GL matrices, the main-camera lookup and loading from scene JSON. The fixture places posed
// cameras in the test's world and puts the static screen size back afterwards, because the aspect
// depends on it. Expected values come from the transform's own axes, from hand-worked lens spans
// or from a second camera method that must agree. The registry tests change tags, enabled state
// and depth after the cameras exist, so they also show what is read at the time of the call.
constexpr float kTolerance = 1e-4f;

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance = kTolerance) {
  // Compares axis by axis, so the tolerance bounds each component's error and not the length of
  // the difference.
  if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class CameraTest : public test::WorldTest {
 protected:
  // The screen size is static and outlives the world, so without this a test that resizes it would
  // hand its aspect to the next one.
  ~CameraTest() override { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  // Earlier cameras stay in the world when this is called in a loop. The ray tests use just the
  // returned one, but the registry tests depend on the order of the calls.
  Camera& cameraAt(const Vec3& position, const Vec3& eulerDegrees, float fov = 60, std::string name = "Camera") {
    GameObject& object = world.createObject(std::move(name));
    object.transform().setPosition(position);
    object.transform().setEulerAngles(eulerDegrees);
    Camera& camera = object.addComponent<Camera>();
    camera.fieldOfView = fov;
    return camera;
  }
};

TEST_F(CameraTest, HeadlessScreenIs1280By720) {
  EXPECT_EQ(engine::Screen::width(), 1280);
  EXPECT_EQ(engine::Screen::height(), 720);
  // One side of zero is enough to refuse the size, and the earlier width has to survive.
  engine::Screen::setSize(0, 100);
  EXPECT_EQ(engine::Screen::width(), 1280) << "a size of no area is refused";
}

TEST_F(CameraTest, ViewportCentreIsExactlyTheForwardFromThePosition) {
  const Vec3 poses[] = {{0, 0, 0}, {12.5f, 3, -7}, {37, 211, 14}, {-80, 45, 170}};
  for (const Vec3& euler : poses) {
    Camera& camera = cameraAt({1, 2, 3}, euler, 73);
    const engine::Ray ray = camera.viewportPointToRay({0.5f, 0.5f, 0});
    const Vec3 forward = camera.transform().forward();
    // Exact equality on purpose: at the centre both lens offsets are 0.5 * 2 - 1 = 0, so the
    // result must be the forward itself, whatever the fov. A rounding error in the last bit fails
    // here, where near() would let it pass.
    EXPECT_EQ(ray.direction.x, forward.x);
    EXPECT_EQ(ray.direction.y, forward.y);
    EXPECT_EQ(ray.direction.z, forward.z);
    EXPECT_EQ(ray.origin, camera.transform().position());
  }
}

// An unrotated camera, so the expected directions can be read off the lens:
// x spans tan(fov/2) * aspect, y spans tan(fov/2), with the fov vertical.
TEST_F(CameraTest, CornerAndEdgeRaysFollowVerticalFovAndScreenAspect) {
  const float tan30 = std::tan(glm::radians(30.0f));
  struct Case {
    int width, height;
    float fov;
    Vec3 viewport;
    // The direction at depth 1, before normalising. At fov 90 the vertical half span is tan 45 =
    // 1, so the top right corner of 1280 x 720 is (16/9, 1, 1).
    Vec3 unnormalised;
  } cases[] = {
      {1280, 720, 90, {1, 1, 0}, {16.0f / 9, 1, 1}},
      {1280, 720, 90, {0, 0, 0}, {-16.0f / 9, -1, 1}},
      {800, 600, 90, {0, 1, 0}, {-4.0f / 3, 1, 1}},
      {1000, 1000, 60, {1, 0.5f, 0}, {tan30, 0, 1}},
      {1280, 720, 60, {0.5f, 0, 0}, {0, -tan30, 1}},
      {720, 1280, 90, {1, 0.5f, 0}, {9.0f / 16, 0, 1}},  // a phone held upright
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " fov " << c.fov << " at (" << c.viewport.x
                                    << ", " << c.viewport.y << ")");
    // The rays take their aspect from the screen, so the size has to be set before the ray is
    // asked for.
    engine::Screen::setSize(c.width, c.height);
    Camera& camera = cameraAt({0, 0, 0}, {0, 0, 0}, c.fov);
    EXPECT_TRUE(near(camera.viewportPointToRay(c.viewport).direction, glm::normalize(c.unnormalised)));
  }
}

TEST_F(CameraTest, RaysOfARotatedCameraLeaveAlongItsOwnAxes) {
  Camera& camera = cameraAt({4, 1.5f, -2}, {15, 120, 5}, 90);
  const engine::Transform& t = camera.transform();
  const float spanY = 1, spanX = 16.0f / 9;  // tan(45 degrees) and the aspect
  for (Vec3 viewport : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(1, 1, 0), Vec3(0.25f, 0.8f, 0)}) {
    SCOPED_TRACE(testing::Message() << viewport.x << ", " << viewport.y);
    // Viewport 0..1 becomes -1..1 before it scales the camera's right and up. For (0.25, 0.8) the
    // factors are -0.5 * 16/9 = -0.889 along right and 0.6 along up.
    const Vec3 expected =
        glm::normalize(t.forward() + t.right() * ((viewport.x * 2 - 1) * spanX) + t.up() * ((viewport.y * 2 - 1) * spanY));
    const engine::Ray ray = camera.viewportPointToRay(viewport);
    EXPECT_TRUE(near(ray.direction, expected));
    EXPECT_TRUE(near(ray.origin, t.position()));
  }
}

TEST_F(CameraTest, ScreenPointsAndWorldPointsRoundTrip) {
  const Rect rects[] = {{0, 0, 1, 1}, {0.5f, 0, 0.5f, 1}, {0.1f, 0.6f, 0.3f, 0.4f}};
  for (const Rect& rect : rects) {
    SCOPED_TRACE(testing::Message() << "rect " << rect.x << " " << rect.y << " " << rect.width << " " << rect.height);
    Camera& camera = cameraAt({-3, 2, 5}, {10, -40, 0}, 55);
    camera.rect = rect;
    const Vec3 forward = camera.transform().forward();

    // These are pixels of the whole screen, not of the rect. With the rect that starts at x = 640,
    // pixel 0 lies outside it at viewport x (0 - 0.5) / 0.5 = -1, and the round trip must still
    // hold.
    for (Vec3 pixels : {Vec3(0, 0, 0), Vec3(1280, 720, 0), Vec3(17, 650, 0), Vec3(901.5f, 33.25f, 0)}) {
      const engine::Ray ray = camera.screenPointToRay(pixels);
      const Vec3 world = ray.point(20);
      const Vec3 back = camera.worldToScreenPoint(world);
      EXPECT_NEAR(back.x, pixels.x, 1e-2f);
      EXPECT_NEAR(back.y, pixels.y, 1e-2f);
      // The 20 is measured along the slanted ray, so the depth is smaller by the cosine between
      // the ray and the forward.
      EXPECT_NEAR(back.z, 20 * glm::dot(ray.direction, forward), 1e-3f) << "z is the distance along the forward";
    }
    const engine::Transform& t = camera.transform();
    // The reverse trip, starting from offsets in the camera's own axes. Their z is positive, which
    // keeps the points in front of the lens, and must come back as the depth.
    for (Vec3 offset : {Vec3(0, 0, 1), Vec3(3, -2, 12), Vec3(-40, 25, 30)}) {
      const Vec3 world = t.position() + t.right() * offset.x + t.up() * offset.y + t.forward() * offset.z;
      const Vec3 screen = camera.worldToScreenPoint(world);
      EXPECT_NEAR(screen.z, offset.z, 1e-4f);
      const engine::Ray ray = camera.screenPointToRay(screen);
      // Dividing the depth by the same cosine turns it back into a length along the ray, which is
      // what point() takes.
      EXPECT_TRUE(near(ray.point(screen.z / glm::dot(ray.direction, forward)), world, 1e-3f));
    }
  }
}

TEST_F(CameraTest, PointOnTheForwardAxisLandsInTheMiddleOfTheViewport) {
  Camera& camera = cameraAt({0, 1, 0}, {0, 90, 0});
  // Turned 90 degrees about y the camera looks along +X, so a point 7 units along x at the
  // camera's height is on its axis: half of 1280 x 720, at depth 7.
  EXPECT_TRUE(near(camera.worldToScreenPoint({7, 1, 0}), {640, 360, 7}));
  camera.rect = Rect{0.5f, 0, 0.5f, 1};
  // The right half starts at pixel 640 and is 640 wide, so its middle is 640 + 320 = 960. The
  // viewport point below is relative to the rect and stays at 0.5.
  EXPECT_TRUE(near(camera.worldToScreenPoint({7, 1, 0}), {960, 360, 7}));
  EXPECT_TRUE(near(camera.worldToViewportPoint({7, 1, 0}), {0.5f, 0.5f, 7}));
  EXPECT_FLOAT_EQ(camera.aspect(), 640.0f / 720);
}

TEST_F(CameraTest, GlMatricesLookDownMinusZAndAgreeWithTheViewport) {
  Camera& camera = cameraAt({2, 3, -4}, {20, 70, 0}, 50);
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 200;
  const auto view = camera.viewMatrix(), projection = camera.projectionMatrix();
  const Vec3 forward = camera.transform().forward();

  for (Vec3 world : {Vec3(10, 5, 1), Vec3(2, 3, -4) + forward * 9.0f, Vec3(5, -2, 3)}) {
    SCOPED_TRACE(testing::Message() << world.x << ", " << world.y << ", " << world.z);
    const Vec3 viewport = camera.worldToViewportPoint(world);
    // Behind the eye, w is negative and the divide by w mirrors x and y, so the comparison needs
    // points in front.
    ASSERT_GT(viewport.z, 0);
    const Vec4 eye = view * Vec4(world, 1);
    EXPECT_NEAR(eye.z, -viewport.z, 1e-3f) << "the engine's forward is OpenGL's -Z";
    const Vec4 clip = projection * eye;
    // After the divide, x and y run from -1 to 1 while the viewport runs from 0 to 1: -0.5 becomes
    // 0.25.
    EXPECT_NEAR((clip.x / clip.w + 1) / 2, viewport.x, 1e-4f);
    EXPECT_NEAR((clip.y / clip.w + 1) / 2, viewport.y, 1e-4f);
  }
  // OpenGL's normalised depth is -1 on the near plane and 1 on the far one, so the two clip
  // distances set above are the points to probe.
  auto ndcDepth = [&](float distance) {
    const Vec4 clip = projection * view * Vec4(camera.transform().position() + forward * distance, 1);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(ndcDepth(0.5f), -1, 1e-4f);
  EXPECT_NEAR(ndcDepth(200), 1, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr) << "no camera at all";
  Camera& untagged = cameraAt({0, 0, 0}, {0, 0, 0}, 60, "Untagged camera");
  EXPECT_EQ(Camera::main(), nullptr);

  Camera& first = cameraAt({0, 0, 0}, {0, 0, 0}, 60, "First");
  first.gameObject().setTag("MainCamera");
  Camera& second = cameraAt({0, 0, 0}, {0, 0, 0}, 60, "Second");
  second.gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &first);

  first.setEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  // Enabling again puts the camera at the end of the order, behind the second one.
  first.setEnabled(true);
  EXPECT_EQ(Camera::main(), &second) << "first by the order they were enabled";

  second.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), &first);
  first.gameObject().setTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr) << "the tag is read on every call";
  untagged.gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &untagged);

  // By now the second camera is inactive and the first has lost its tag, so a null result depends
  // on the destroyed camera having left the registry.
  world.destroy(untagged.gameObject());
  step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasAreTheEnabledOnesByDepthThenEnableOrder) {
  // Creation order is Back, Hud, A, B, and the depths are set after the cameras were enabled, so
  // the list must sort by the current depth. A and B share the default depth and show the
  // tie-break.
  Camera& back = cameraAt({0, 0, 0}, {0, 0, 0}, 60, "Back");
  back.depth = 5;
  Camera& hud = cameraAt({0, 0, 0}, {0, 0, 0}, 60, "Hud");
  hud.depth = -1;
  Camera& a = cameraAt({0, 0, 0}, {0, 0, 0}, 60, "A");
  Camera& b = cameraAt({0, 0, 0}, {0, 0, 0}, 60, "B");
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&hud, &a, &b, &back}));

  a.gameObject().setActive(false);
  // Destroys the component, not its object, while A is taken out through its object: both ways
  // must remove a camera from the list.
  world.destroy(hud);
  step();
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&b, &back}));
}

TEST_F(CameraTest, SceneFieldsIncludingTheRectRecord) {
  engine::ComponentRegistry::global().add<Camera>();
  const auto doc = nlohmann::json::parse(R"({
    "name": "Eye", "tag": "MainCamera",
    "components": [ { "type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 300,
                      "depth": -2, "backgroundColor": "#000000", "rect": { "x": 0.5, "width": 0.5 } } ] })");
  engine::LoadContext ctx("eye.json", &world.templates());
  auto built = engine::scene_file::buildTemplate(doc, ctx);
  const Camera& camera = *built->getComponent<Camera>();
  EXPECT_EQ(camera.fieldOfView, 40);
  EXPECT_FLOAT_EQ(camera.nearClipPlane, 0.1f);
  EXPECT_EQ(camera.farClipPlane, 300);
  EXPECT_EQ(camera.depth, -2);
  EXPECT_EQ(camera.backgroundColor, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(camera.rect.x, 0.5f);
  EXPECT_EQ(camera.rect.width, 0.5f);
  EXPECT_EQ(camera.rect.height, 1) << "left out: the default";

  auto bad = doc;
  // nlohmann reads a list of pairs that start with a string as an object, so this is {"left": 0}.
  // The rest of the document is unchanged, which leaves the unknown member as the one reason to
  // refuse it.
  bad["components"][0]["rect"] = {{"left", 0}};
  engine::LoadContext badCtx("eye.json", &world.templates());
  // Caught by hand, because the message has to name the offending member. An exception of another
  // type passes this handler and fails the test.
  try {
    engine::scene_file::buildTemplate(bad, badCtx);
    ADD_FAILURE() << "an unknown rect member must be refused";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("left"), std::string::npos) << e.what();
  }
}

}  // namespace
