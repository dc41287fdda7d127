#pragma once

#include "system/clipboardwriter.h"

#include <memory>

/// The clipboard backend of this system, chosen here and nowhere else. Needs a QGuiApplication.
std::unique_ptr<ClipboardWriter> makeSystemClipboardWriter();
/// Whether that backend can empty the clipboard while another application has the focus
/// (ClipboardWriter::canClearInBackground), for the settings to say so before any copy is made.
[[nodiscard]] bool systemClipboardClearsInBackground();
