#include "system/clipboardwriters.h"

#include "system/linux/qtclipboard.h"

std::unique_ptr<ClipboardWriter> makeSystemClipboardWriter()
{
    return std::make_unique<QtClipboard>();
}

bool systemClipboardClearsInBackground()
{
    return QtClipboard::clearsInBackground();
}
