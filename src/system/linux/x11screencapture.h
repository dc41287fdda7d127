#pragma once

#include "system/screencapture.h"

/// Grabs every screen from the X server at its native resolution. X11 lets every client read the
/// screen, so capturing is always allowed.
class X11ScreenCapture : public ScreenCapture {
public:
    bool allowed() const override { return true; }
    void capture(Done done) override;
};
