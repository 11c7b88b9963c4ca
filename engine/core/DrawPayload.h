#pragma once
// The kind-specific data of a display-list record (texture region, text,
// glyph layout, ...): each drawable subclasses it for what its backend
// needs beyond the record's common fields.

namespace eng {

struct DrawPayload {
    virtual ~DrawPayload() = default;
};

}  // namespace eng
