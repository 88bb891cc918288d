/*
 * Sends the sprites' sizes to the shared shelf packer, draws each picture at its place and
 * describes the result; sprites, boxes and places share one index.
 */
#include "AtlasPacker.h"

#include "lib/AtlasLayout.h"

namespace gen {

AtlasSheet BuildAtlas(const std::string& textureName, const std::vector<Sprite>& sprites,
                      int padding) {
  AtlasSheet sheet;
  std::vector<atlas::Box> boxes;
  for (const Sprite& s : sprites) {
    boxes.push_back({s.name,
                     s.picture.Width(),
                     s.picture.Height(),
                     {s.border.left, s.border.bottom, s.border.right, s.border.top}});
  }
  atlas::Layout layout = atlas::PackShelves(boxes, padding);
  // An empty layout returns with ok still false and the 1 x 1 default picture.
  if (layout.width == 0) return sheet;

  sheet.picture = Canvas(layout.width, layout.height);
  for (size_t i = 0; i < sprites.size(); ++i)
    sheet.picture.Draw(sprites[i].picture, layout.places[i][0], layout.places[i][1]);
  // Extruding copies pixels already on the sheet, so drawing comes first. Padding 2 or 3 gives 1
  // pixel.
  for (size_t i = 0; i < sprites.size(); ++i)
    sheet.picture.Extrude(layout.places[i][0], layout.places[i][1], boxes[i].width, boxes[i].height,
                          padding / 2);
  sheet.descriptor = atlas::Descriptor(textureName, boxes, layout);
  sheet.ok = true;
  return sheet;
}

}  // namespace gen
