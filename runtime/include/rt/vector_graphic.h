#pragma once
// A vector graphic from SVG source, drawn by the renderer through a raster cache. Its drawn
// pixels decide pointer hits.
#include <memory>
#include <string>

#include "rt/display.h"

namespace rt {

struct SvgDocument;  // the parsed SVG and its raster cache (renderer side)

class VectorGraphic : public DisplayObject {
  public:
    // Parses the SVG now; throws std::runtime_error with the reason when it is broken.
    // origin is the point of the SVG's user space that sits at this object's (0, 0).
    VectorGraphic(const std::string& svgSource, Point origin);
    // Shares an already parsed document (the art pack parses each graphic once).
    VectorGraphic(std::shared_ptr<SvgDocument> doc, Point origin);
    ~VectorGraphic() override;

    static std::shared_ptr<SvgDocument> parse(const std::string& svgSource);

    const std::shared_ptr<SvgDocument>& document() const { return doc_; }
    Point origin() const { return origin_; }
    Rect contentBounds() const override;
    bool hitsContent(Point local) const override;

  private:
    std::shared_ptr<SvgDocument> doc_;
    Point origin_;
};

}  // namespace rt
