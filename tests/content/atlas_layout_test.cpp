// The one shelf packer that the generator and the content builder share.
#include <gtest/gtest.h>

#include "lib/AtlasLayout.h"

namespace {

bool IsPowerOfTwo(int v) {
  // A power of two has a single set bit, so clearing the lowest one leaves 0: 8 & 7 is 0, but 6 &
  // 5 is 4. The v > 0 test is needed because 0 would pass the mask, and a width of 0 means no
  // sheet.
  return v > 0 && (v & (v - 1)) == 0;
}

TEST(AtlasLayout, SpritesFitApartInsideAPowerOfTwoSheet) {
  struct Case {
    std::vector<std::pair<int, int>> sizes;
    int padding;
  };
  // The sizes cover a single sprite, mixed shapes, equal sprites with no padding, and an empty 0 x
  // 0 sprite, which still gets a place.
  const Case cases[] = {{{{10, 10}}, 2},
                        {{{30, 8}, {8, 30}, {16, 16}, {1, 1}, {64, 2}}, 2},
                        {{{100, 40}, {100, 40}, {100, 40}, {100, 40}, {100, 40}}, 0},
                        {{{0, 0}, {5, 5}}, 4}};
  for (const Case& c : cases) {
    std::vector<atlas::Box> boxes;
    for (auto [w, h] : c.sizes) boxes.push_back({"s" + std::to_string(boxes.size()), w, h, {}});
    atlas::Layout layout = atlas::PackShelves(boxes, c.padding);
    ASSERT_TRUE(IsPowerOfTwo(layout.width) && IsPowerOfTwo(layout.height));
    ASSERT_EQ(layout.places.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      auto [x, y] = layout.places[i];
      EXPECT_GE(x, c.padding);
      EXPECT_GE(y, c.padding);
      EXPECT_LE(x + boxes[i].width + c.padding, layout.width);
      EXPECT_LE(y + boxes[i].height + c.padding, layout.height);
      for (size_t j = 0; j < i; ++j) {
        auto [u, v] = layout.places[j];
        // Two boxes are apart when at least one of the four sides leaves a gap of the padding or
        // more.
        bool apart = x >= u + boxes[j].width + c.padding || u >= x + boxes[i].width + c.padding ||
                     y >= v + boxes[j].height + c.padding || v >= y + boxes[i].height + c.padding;
        EXPECT_TRUE(apart) << "sprites " << i << " and " << j << " overlap";
      }
    }
  }
}

TEST(AtlasLayout, TooLargeGivesNoSheetAndTheDescriptorListsSpritesInOrder) {
  // The sprite is 70 wide and the limit passed is 64, so no sheet can hold it.
  EXPECT_EQ(atlas::PackShelves({{"big", 70, 10, {}}}, 2, 64).width, 0);

  std::vector<atlas::Box> boxes = {{"b\"x", 4, 4, {1, 1, 1, 1}}, {"a", 8, 8, {}}};
  atlas::Layout layout = atlas::PackShelves(boxes, 2);
  EXPECT_EQ(layout.places[1], (std::array<int, 2>{2, 2}));  // the taller one goes first
  // The shorter sprite lies under the taller one, at y = 2 + 8 + 2 = 12, yet is listed first
  // because the descriptor keeps the order given. The quote in its name must come out escaped.
  EXPECT_EQ(atlas::Descriptor("T.png", boxes, layout),
            "{\n  \"texture\": \"T.png\",\n  \"sprites\": [\n"
            "    {\"name\": \"b\\\"x\", \"rect\": [2, 12, 4, 4], \"border\": [1, 1, 1, 1]},\n"
            "    {\"name\": \"a\", \"rect\": [2, 2, 8, 8], \"border\": [0, 0, 0, 0]}\n  ]\n}\n");
}

}  // namespace
