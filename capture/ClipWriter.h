// Putting a recorded clip back on a clipboard as it was copied: a text with its
// rich text, an image as its stored PNG, files as their paths.
#pragma once

class Pasteboard;
class Store;
struct Clip;

namespace ClipWriter {

// Replaces the clipboard's contents with the clip. False, with the clipboard
// left as it was, when the clip's image cannot be read.
bool write(Pasteboard& target, const Store& store, const Clip& clip);

}  // namespace ClipWriter
