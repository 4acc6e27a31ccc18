// Line renderers as ribbons: width and colour along the line, local space,
// and what gives no triangles.

#include "platform/render/line_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "support/world_fixture.h"

namespace {

using engine::LineRenderer;
using engine::Vec3;

// Turns line renderers into ribbon triangles and checks the vertices and draws that come out. A
// test creates its lines in the fixture's world, sets their fields and passes them to build(),
// which looks from a fixed eye ten units back on the z axis. The first index of a draw then tells
// where that line's vertices begin in the shared vertex list.
class LineGeometryTest : public test::WorldTest {
 protected:
  LineRenderer& line(std::vector<Vec3> points) {
    auto& l = world.createObject("Line").addComponent<LineRenderer>();
    l.positions = std::move(points);
    return l;
  }
  void build(std::vector<LineRenderer*> lines) { geometry.build(lines, eye); }

  Vec3 eye{0, 0, -10};
  engine::render::LineGeometry geometry;
};

TEST_F(LineGeometryTest, ARibbonNarrowsAndShadesFromStartToEndFacingTheEye) {
  LineRenderer& l = line({{-1, 0, 0}, {1, 0, 0}});
  l.startWidth = 0.4f;
  l.endWidth = 0.1f;
  l.startColor = {1, 0, 0, 1};
  l.endColor = {0, 0, 1, 0};
  build({&l});
  ASSERT_EQ(geometry.draws().size(), 1u);
  // Two points make one segment, drawn as two triangles with no shared vertices, hence six.
  ASSERT_EQ(geometry.vertices().size(), 6u);
  // The ribbon's edges lie half a width above and below the line, so twice the largest |y| at an
  // end is the width there: 0.2 * 2 = 0.4 at the start.
  float startSpan = 0, endSpan = 0;
  for (const auto& v : geometry.vertices()) {
    EXPECT_FLOAT_EQ(v.position.z, 0) << "the ribbon lies across the view, flat toward the eye";
    (v.position.x < 0 ? startSpan : endSpan) = std::max(v.position.x < 0 ? startSpan : endSpan, std::abs(v.position.y) * 2);
    EXPECT_EQ(v.color, v.position.x < 0 ? engine::Vec4(1, 0, 0, 1) : engine::Vec4(0, 0, 1, 0));
  }
  EXPECT_FLOAT_EQ(startSpan, 0.4f);
  EXPECT_FLOAT_EQ(endSpan, 0.1f);
}

TEST_F(LineGeometryTest, LocalPointsFollowTheObjectAndWorldPointsDoNot) {
  LineRenderer& local = line({{0, 0, 0}, {0, 1, 0}});
  local.useWorldSpace = false;
  local.transform().setPosition({5, 0, 0});
  LineRenderer& fixed = line({{0, 0, 0}, {0, 1, 0}});
  fixed.transform().setPosition({5, 0, 0});
  build({&local, &fixed});
  ASSERT_EQ(geometry.draws().size(), 2u);
  // A vertex sits half a width to the side of its point, so x matches the object's position only
  // within a tolerance.
  EXPECT_NEAR(geometry.vertices()[geometry.draws()[0].first].position.x, 5, 0.1f);
  EXPECT_NEAR(geometry.vertices()[geometry.draws()[1].first].position.x, 0, 0.1f);
}

TEST_F(LineGeometryTest, ShortLinesAndSegmentsSeenEndOnGiveNothing) {
  LineRenderer& one = line({{0, 0, 0}});
  // With the line parallel to the view there is no sideways direction to widen it along.
  LineRenderer& endOn = line({{0, 0, 0}, {0, 0, 5}});  // points straight away from the eye
  build({&one, &endOn});
  EXPECT_TRUE(geometry.draws().empty());
  EXPECT_TRUE(geometry.vertices().empty());
}

}  // namespace
