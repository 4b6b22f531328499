#pragma once
// A paint device that hands all it is given to one paint engine and draws
// nothing itself: painted on it, a form picture reaches the engine in its
// own millimetre space, for measuring its ink. And the engine's common part:
// every shape as a path, with the pen, brush and transform it is painted by.

#include <QBrush>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <climits>

namespace platform
{

// A paint engine that draws nothing and hands each shape to take(): every
// primitive reaches it as a path or a polygon (text as filled outlines),
// in the painter's own space; pen(), brush() and transform() are those the
// shape is painted with.
class PathEngine : public QPaintEngine
{
  public:
    PathEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& changed) override
    {
        if (changed.state() & DirtyPen)
            pen_ = changed.pen();
        if (changed.state() & DirtyBrush)
            brush_ = changed.brush();
        if (changed.state() & DirtyTransform)
            transform_ = changed.transform();
    }
    void drawPath(const QPainterPath& path) override { take(path, true); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        take(path, mode != PolylineMode);
    }

  protected:
    // One shape: filled (where the brush fills) or a line only.
    virtual void take(const QPainterPath& path, bool filled) = 0;
    const QPen& pen() const { return pen_; }
    const QBrush& brush() const { return brush_; }
    const QTransform& transform() const { return transform_; }

  private:
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
};

class EngineDevice final : public QPaintDevice
{
  public:
    explicit EngineDevice(QPaintEngine& engine) : engine_(engine) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

  protected:
    // Large enough for any form, at 72 dots an inch so that the painter's
    // units are its points; nothing here is ever rasterised.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
        case PdmWidthMM:
        case PdmHeightMM:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    QPaintEngine& engine_;
};

} // namespace platform
