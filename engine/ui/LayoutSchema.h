#pragma once
// The JSON schema of layout files (docs/layout-format.schema.json), built
// into the library so the validator needs no file at run time.

namespace eng {
namespace ui {

const char* layoutFormatSchema();

}  // namespace ui
}  // namespace eng
