#pragma once
// A paint device that hands all it is given to one paint engine and draws
// nothing itself: painted on it, a form picture reaches the engine in its
// own millimetre space, for measuring its ink.

#include <QPaintDevice>
#include <QPaintEngine>

#include <climits>

namespace platform
{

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
