// The profile of a deck as a DXF drawing for CAD programs: true geometry in
// millimetres (the plate's faces as lines and arcs round the bends, from
// the core's stored quantities, as the SVG drawing lays them out), on
// layers of their own: the plate, the coated deck's steel core, the parts
// the 50t section leaves out, the centroid lines, the dimensions and the
// texts.
#ifndef DECKPROP_RENDER_DXF_DECK_DXF_H_
#define DECKPROP_RENDER_DXF_DECK_DXF_H_

#include <string>
#include <string_view>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/steel_section.h"
#include "render/draw/deck_drawing.h"

namespace dxf {

// The layers' names.
inline constexpr std::string_view kPlateLayer = "PLATE";
inline constexpr std::string_view kCoreLayer = "PLATE_CORE";  // coated
inline constexpr std::string_view kUncountedLayer = "NOT_IN_50T";
inline constexpr std::string_view kCentroidLayer = "CENTROID";
inline constexpr std::string_view kDimensionLayer = "DIMENSION";
inline constexpr std::string_view kTextLayer = "TEXT";

// A DXF document, or why none was drawn (as the SVG drawing says it).
struct DxfDrawing {
  std::string dxf;      // empty when `problem` is set
  std::string problem;  // one line, no full stop
};

// The drawing of the steel deck p with its figures f: one pitch, or the
// sheet.
DxfDrawing dxf_steel_deck(const core::DeckProfile& p,
                          const core::SteelDeckFigures& f, draw::View view);
// The same for the coated deck: PLATE is the nominal (coated) outline,
// PLATE_CORE the equivalent steel core Teq / 2 inside each face.
DxfDrawing dxf_coated_deck(const core::DeckProfile& p,
                           const core::CoatedDeckFigures& f, draw::View view);

}  // namespace dxf

#endif  // DECKPROP_RENDER_DXF_DECK_DXF_H_
