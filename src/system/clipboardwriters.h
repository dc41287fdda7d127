#pragma once

#include "system/clipboardwriter.h"

#include <memory>

/// The clipboard backend of this system, chosen here and nowhere else. Needs a QGuiApplication.
std::unique_ptr<ClipboardWriter> makeSystemClipboardWriter();
