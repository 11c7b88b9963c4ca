/*
 * Reads a JSON manifest of art to be made and turns it into flat lists of specs for sheets,
 * images, fonts, particles, sounds and armatures. An entry can stand for many: forEach() runs it
 * once per value of "each", and expand() puts the value into names such as "map_{i:3}.png".
 * Armature entries can also start from a template, merged before they are expanded. loadFromText()
 * goes through the sections in turn and stops at the first bad entry, with a message passed out
 * through Reader::fail().
 */
#include "ArtManifest.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/Json.h"

namespace artpack {
namespace {

using Json = rapidjson::Value;
using Vars = std::map<std::string, std::string>;

// Writes both outputs or neither. armature() relies on this: it ignores the result, so a missing
// size or anchor keeps the values the spec started with.
bool pair(const Json& obj, const char* key, double* a, double* b) {
    double both[2];
    if (!eng::Json::numbers(obj, key, both, 2)) return false;
    *a = both[0];
    *b = both[1];
    return true;
}

// Takes #rrggbb or #rrggbbaa and writes *out only on success. "#ff8000" has (7 - 1) / 2 = 3
// components, read at offsets 1, 3 and 5 as 255, 128 and 0; alpha keeps its preset 255, so a
// colour without alpha is opaque.
bool parseColor(const std::string& text, Rgba* out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    const size_t components = (text.size() - 1) / 2;
    for (size_t i = 0; i < components; ++i) {
        if (std::sscanf(text.c_str() + 1 + i * 2, "%2x", &v[i]) != 1) return false;
    }
    *out = Rgba{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])};
    return true;
}

// Turns UTF-8 into code points and skips bytes it cannot use instead of failing. The bytes C3 A9
// give one code point: C3 announces 1 more byte and contributes 3, A9 contributes 0x29, and (3 <<
// 6) | 0x29 is 0xE9.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits tell how many bytes follow: 110 one, 1110 two, 11110 three. Anything
        // else from 0x80 up, such as a stray continuation byte, cannot start a character and gives
        // -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it. Skipping a single byte lets decoding resume at the next one.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            ++i;
            continue;
        }
        // The shifted mask removes the length bits of the first byte: it leaves 0x1F, 0x0F or 0x07
        // for 1, 2 or 3 following bytes.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Calls fn once per value of the entry's "each" (or once without it).
bool forEach(const Json& entry, const char* var, const Vars& outer, const std::function<bool(const Vars&)>& fn) {
    const Json* found = eng::Json::member(entry, "each");
    // Without "each", var gets no value here, so a {i} in the entry stays as written unless the
    // outer variables have one.
    if (found == nullptr) return fn(outer);
    const Json& each = *found;
    if (!each.IsArray()) return false;
    // Two integers are a range with both ends included: [1, 3] gives 1, 2, 3 and [1, 9] gives nine
    // values, not two. To get just 1 and 9, write them as strings. A range that runs downwards
    // gives no values and still counts as success.
    if (each.Size() == 2 && each[0].IsInt() && each[1].IsInt()) {
        for (int v = each[0].GetInt(); v <= each[1].GetInt(); ++v) {
            // A fresh copy per value keeps the outer variables intact; a variable of the same name
            // is hidden for this call alone.
            Vars vars = outer;
            vars[var] = std::to_string(v);
            if (!fn(vars)) return false;
        }
        return true;
    }
    for (const Json& v : each.GetArray()) {
        Vars vars = outer;
        // A value that is neither a string nor an int becomes empty text, not an error.
        vars[var] = v.IsString() ? v.GetString() : v.IsInt() ? std::to_string(v.GetInt()) : "";
        if (!fn(vars)) return false;
    }
    return true;
}

// Folder and last ending are removed: "ui/map_1.plist" gives "map_1". The dot is searched for
// after the folder is cut off, so a dot in a folder name does no harm.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A missing list gives an empty result, the same as an empty one; callers that need names must
// check for that. Items that are not strings are skipped.
std::vector<std::string> texts(const Json& obj, const char* key, const Vars& vars) {
    std::vector<std::string> out;
    const Json* list = eng::Json::array(obj, key);
    if (list == nullptr) return out;
    for (const Json& v : list->GetArray())
        if (v.IsString()) out.push_back(ArtManifest::expand(v.GetString(), vars));
    return out;
}

// Holds the parsing steps that need to report errors, and where to report them. It keeps just a
// pointer, so the caller's string must outlive it.
class Reader {
public:
    Reader(ArtManifest* owner, std::string* error) : m_error(error) { (void)owner; }

    // Returns false in all cases, so a caller can report and give up in one statement. A later
    // call replaces the earlier message, and a null target drops the text but still fails.
    bool fail(const std::string& what) {
        if (m_error) *m_error = what;
        return false;
    }

    // Adds one frame per name to the sheet. The outer variables come from the sheet: its own "i"
    // and "base", the bare name of its plist.
    bool frames(const Json& list, const Vars& outer, SheetSpec* sheet) {
        if (!list.IsArray()) return fail(sheet->plist + ": frames must be a list");
        for (const Json& entry : list.GetArray()) {
            double w = 0, h = 0;
            if (!pair(entry, "size", &w, &h)) return fail(sheet->plist + ": frame entry without size");
            // The variable is "i" again, so an entry with its own "each" hides the sheet's number;
            // {base} still tells the sheets apart.
            bool ok = forEach(entry, "i", outer, [&](const Vars& vars) {
                std::vector<std::string> names = texts(entry, "names", vars);
                // "names" and "name" may both be given; the single one is added after the list.
                if (entry.HasMember("name")) names.push_back(ArtManifest::expand(eng::Json::text(entry, "name"), vars));
                for (const std::string& n : names)
                    sheet->frames.push_back(
                        FrameSpec{n, int(w), int(h), ArtManifest::expand(eng::Json::text(entry, "family"), vars)});
                return !names.empty();
            });
            // Reached when an entry yields no name and also when its "each" is not a list, as
            // forEach() returns false for both.
            if (!ok) return fail(sheet->plist + ": frame entry without names");
        }
        return true;
    }

    // Fills *out from one JSON armature. After a false return it may be partly filled, so the
    // caller must drop it.
    bool armature(const Json& a, const Vars& vars, const std::string& defaultName, ArmatureSpec* out) {
        out->name = ArtManifest::expand(eng::Json::text(a, "name", defaultName), vars);
        pair(a, "size", &out->width, &out->height);
        pair(a, "anchor", &out->anchorX, &out->anchorY);
        if (const Json* it = eng::Json::array(a, "bones")) {
            for (const Json& b : it->GetArray()) {
                BoneSpec bone;
                bone.name = ArtManifest::expand(eng::Json::text(b, "name"), vars);
                bone.parent = ArtManifest::expand(eng::Json::text(b, "parent"), vars);
                bone.x = eng::Json::number(b, "x", 0);
                bone.y = eng::Json::number(b, "y", 0);
                bone.displays = texts(b, "displays", vars);
                out->bones.push_back(bone);
            }
        }
        if (const Json* it = eng::Json::array(a, "movements")) {
            for (const Json& m : it->GetArray()) {
                // Movements count with "j", so {i} from the armature file can be used in the same
                // name: "walk_{i}_{j}".
                bool ok = forEach(m, "j", vars, [&](const Vars& mv) {
                    MovementSpec mov;
                    mov.name = ArtManifest::expand(eng::Json::text(m, "name"), mv);
                    mov.frames = eng::Json::integer(m, "frames", 1);
                    mov.fps = eng::Json::number(m, "fps", 24);
                    mov.loop = eng::Json::flag(m, "loop", false);
                    mov.durationTo = eng::Json::integer(m, "durationTo", 0);
                    if (const Json* kb = eng::Json::array(m, "bones")) {
                        for (const Json& bk : kb->GetArray()) {
                            MovementBoneSpec mb;
                            mb.bone = ArtManifest::expand(eng::Json::text(bk, "bone"), mv);
                            if (const Json* kk = eng::Json::array(bk, "keys")) {
                                for (const Json& k : kk->GetArray()) {
                                    BoneKey key;
                                    key.frame = eng::Json::integer(k, "frame", 0);
                                    key.x = eng::Json::number(k, "x", 0);
                                    key.y = eng::Json::number(k, "y", 0);
                                    key.rotation = eng::Json::number(k, "rotation", 0);
                                    // Scale defaults to 1 and position and rotation to 0, so a key
                                    // that gives only its frame leaves the bone unchanged.
                                    key.scaleX = eng::Json::number(k, "scaleX", 1);
                                    key.scaleY = eng::Json::number(k, "scaleY", 1);
                                    mb.keys.push_back(key);
                                }
                            }
                            mov.bones.push_back(mb);
                        }
                    }
                    // Checked on the values after defaults and expansion. A missing "frames" or
                    // "fps" therefore passes with 1 and 24, but a missing name does not. Nothing
                    // is added for a refused movement.
                    if (mov.name.empty() || mov.frames < 1 || mov.fps <= 0) return false;
                    out->movements.push_back(mov);
                    return true;
                });
                if (!ok) return fail(out->name + ": a movement needs a name, frames >= 1 and fps > 0");
            }
        }
        if (const Json* it = eng::Json::array(a, "events")) {
            for (const Json& e : it->GetArray()) {
                // With "each", one entry gives an event per value of {j}. The variable works in
                // the three names, while frame is a plain number and is the same for them all.
                forEach(e, "j", vars, [&](const Vars& ev) {
                    out->events.push_back(FrameEventSpec{ArtManifest::expand(eng::Json::text(e, "movement"), ev),
                                                         eng::Json::integer(e, "frame", 0),
                                                         ArtManifest::expand(eng::Json::text(e, "bone"), ev),
                                                         ArtManifest::expand(eng::Json::text(e, "name"), ev)});
                    return true;
                });
            }
        }
        return true;
    }

private:
    std::string* m_error;
};

// Copies a template's members into a fresh object, then the entry's on top.
void mergeInto(Json* out, const Json& base, const Json& entry, rapidjson::Document::AllocatorType& alloc) {
    out->SetObject();
    // AddMember takes over the values it is given, so deep copies are needed: the template must
    // stay whole for the next entry that uses it.
    for (auto& m : base.GetObject()) out->AddMember(Json(m.name, alloc), Json(m.value, alloc), alloc);
    for (auto& m : entry.GetObject()) {
        auto it = out->FindMember(m.name);
        // A member the entry also has is replaced as a whole. An entry with its own "movements"
        // loses the template's list; the two are not joined.
        if (it != out->MemberEnd())
            it->value.CopyFrom(m.value, alloc);
        else
            out->AddMember(Json(m.name, alloc), Json(m.value, alloc), alloc);
    }
}

}  // namespace

// Replaces {name} with the variable and {name:width} with its value padded by zeros on the left:
// "map_{i:3}.png" with i = 7 gives "map_007.png". Inserted text is not searched again. A brace
// without a partner, or with an unknown name, is copied as it stands, so a mistyped variable shows
// up in the resulting file name.
std::string ArtManifest::expand(const std::string& text, const std::map<std::string, std::string>& vars) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t close = text.find('}', i);
            if (close != std::string::npos) {
                std::string key = text.substr(i + 1, close - i - 1);
                size_t width = 0;
                if (size_t colon = key.find(':'); colon != std::string::npos) {
                    width = static_cast<size_t>(std::atoi(key.c_str() + colon + 1));
                    key = key.substr(0, colon);
                }
                auto it = vars.find(key);
                if (it != vars.end()) {
                    std::string v = it->second;
                    // The width is a minimum: with {i:2} the value 123 stays 123.
                    if (v.size() < width) v.insert(0, width - v.size(), '0');
                    out += v;
                    // Jumps to the closing brace; the loop's own ++i then moves past it.
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

// An unknown family is not an error: it gets an opaque mid-grey, with the other style fields at
// their defaults.
FamilyStyle ArtManifest::styleOf(const std::string& family) const {
    auto it = m_families.find(family);
    if (it != m_families.end()) return it->second;
    FamilyStyle grey;
    grey.color = Rgba{128, 128, 128, 255};
    return grey;
}

bool ArtManifest::load(const std::string& path, std::string* error) {
    // Binary mode hands the bytes to the JSON parser unchanged, without any line-end conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadFromText(ss.str(), error);
}

// Starts by resetting the object, so loading again replaces the earlier contents instead of adding
// to them. After a false return the lists may hold what was read before the bad entry, so use them
// only after true.
bool ArtManifest::loadFromText(const std::string& text, std::string* error) {
    *this = ArtManifest();
    // Owns all JSON values for the whole function; templates and merged entries below point into
    // its memory.
    rapidjson::Document doc;
    const eng::Json::Result parsed = eng::Json::parse(text, doc);
    Reader r(this, error);
    if (!parsed || !doc.IsObject()) return r.fail(std::string("manifest is not a JSON object: ") + parsed.message());

    // A section that is absent is skipped without an error, so a manifest may hold just the parts
    // it needs.
    if (auto it = doc.FindMember("families"); it != doc.MemberEnd() && it->value.IsObject()) {
        for (auto& f : it->value.GetObject()) {
            FamilyStyle style;
            if (!parseColor(eng::Json::text(f.value, "color"), &style.color))
                return r.fail(std::string("family ") + f.name.GetString() + ": color must be #rrggbb[aa]");
            style.shape = eng::Json::text(f.value, "shape", "square");
            style.mark = eng::Json::text(f.value, "mark");
            // Assigning by key means that a family named twice keeps its later style.
            m_families[f.name.GetString()] = style;
        }
    }

    if (const Json* it = eng::Json::array(doc, "sheets")) {
        for (const Json& s : it->GetArray()) {
            bool ok = forEach(s, "i", {}, [&](const Vars& vars) {
                SheetSpec sheet;
                sheet.plist = expand(eng::Json::text(s, "plist"), vars);
                sheet.texture = expand(eng::Json::text(s, "texture"), vars);
                if (sheet.plist.empty() || sheet.texture.empty()) return r.fail("a sheet needs plist and texture");
                auto fr = s.FindMember("frames");
                if (fr == s.MemberEnd()) return r.fail(sheet.plist + ": no frames");
                // Adds "base" for the frames alone: a sheet with plist "ui/map_1.plist" offers its
                // frames {base} as "map_1".
                Vars inner = vars;
                inner["base"] = baseName(sheet.plist);
                if (!r.frames(fr->value, inner, &sheet)) return false;
                // Added only once its frames have all been read, so a refused sheet never enters
                // the list.
                m_sheets.push_back(sheet);
                return true;
            });
            if (!ok) return false;
        }
    }

    if (const Json* it = eng::Json::array(doc, "images")) {
        for (const Json& e : it->GetArray()) {
            double w = 0, h = 0;
            // Size is read once outside the loop, as it is the same for each name the entry
            // yields.
            if (!pair(e, "size", &w, &h)) return r.fail("image entry without size");
            bool ok = forEach(e, "i", {}, [&](const Vars& vars) {
                std::vector<std::string> names = texts(e, "names", vars);
                if (e.HasMember("name")) names.push_back(expand(eng::Json::text(e, "name"), vars));
                for (const std::string& n : names)
                    m_images.push_back(ImageSpec{n, int(w), int(h), expand(eng::Json::text(e, "family"), vars)});
                return !names.empty();
            });
            if (!ok) return r.fail("image entry without names");
        }
    }

    if (const Json* it = eng::Json::array(doc, "fonts")) {
        for (const Json& f : it->GetArray()) {
            // forEach() returns false both for a font refused below and for a bad "each". The
            // callback leaves its reason here, so an empty string afterwards means the "each" was
            // at fault.
            std::string failure;
            const bool ok = forEach(f, "i", {}, [&](const Vars& vars) {
                FontSpec font;
                font.file = expand(eng::Json::text(f, "file"), vars);
                font.size = eng::Json::integer(f, "size", 0);
                font.lineHeight = eng::Json::integer(f, "lineHeight", 0);
                if (font.file.empty() || font.size <= 0 || font.lineHeight <= 0) {
                    failure = "a font needs file, size and lineHeight";
                    return false;
                }
                // The page image is named after the font file without its folder: "fonts/num.fnt"
                // gives "num.png".
                font.page = baseName(font.file) + ".png";
                // Codes 32 to 126, the 95 printable ASCII characters, are included unless "ascii"
                // is set to false.
                if (eng::Json::flag(f, "ascii", true))
                    for (uint32_t c = 32; c < 127; ++c) font.chars.push_back(c);
                // Characters below 127 in "extra" are dropped, so they cannot repeat the ASCII
                // set. With "ascii" off they stay out as well: "extra" cannot bring back single
                // digits or letters.
                for (uint32_t c : decodeUtf8(eng::Json::text(f, "extra")))
                    if (c >= 127) font.chars.push_back(c);
                if (!parseColor(eng::Json::text(f, "color", "#ffffff"), &font.color)) {
                    failure = font.file + ": bad color";
                    return false;
                }
                m_fonts.push_back(font);
                return true;
            });
            if (!ok) return r.fail(failure.empty() ? "font entry with a bad \"each\"" : failure);
        }
    }

    if (const Json* it = eng::Json::array(doc, "particles")) {
        for (const Json& p : it->GetArray()) {
            bool ok = forEach(p, "i", {}, [&](const Vars& vars) {
                std::vector<std::string> names = texts(p, "files", vars);
                if (p.HasMember("file")) names.push_back(expand(eng::Json::text(p, "file"), vars));
                // Each file gets its own spec with the entry's shared numbers; just the file name
                // and the texture derived from it differ.
                for (const std::string& n : names) {
                    ParticleSpec spec;
                    spec.file = n;
                    spec.texture = baseName(n) + ".png";
                    spec.duration = eng::Json::number(p, "duration", -1);
                    spec.life = eng::Json::number(p, "life", 1);
                    spec.lifeVariance = eng::Json::number(p, "lifeVariance", 0);
                    spec.maxParticles = eng::Json::integer(p, "maxParticles", 30);
                    spec.angle = eng::Json::number(p, "angle", 90);
                    spec.angleVariance = eng::Json::number(p, "angleVariance", 360);
                    spec.speed = eng::Json::number(p, "speed", 100);
                    spec.startSize = eng::Json::number(p, "startSize", 16);
                    spec.finishSize = eng::Json::number(p, "finishSize", 4);
                    // Missing colours are valid: white that fades from opaque to transparent. A
                    // colour that is present but malformed is refused.
                    if (!parseColor(eng::Json::text(p, "startColor", "#ffffffff"), &spec.startColor) ||
                        !parseColor(eng::Json::text(p, "finishColor", "#ffffff00"), &spec.finishColor))
                        return r.fail(n + ": bad colour");
                    // -1 is the special value, and also the default; other durations must be above
                    // 0, so 0 and -2 are both refused.
                    if (spec.duration != -1 && spec.duration <= 0) return r.fail(n + ": duration must be > 0 or -1");
                    m_particles.push_back(spec);
                }
                // fail() returns false, so an entry without files sets the message and stops the
                // loop in one expression.
                return !names.empty() || r.fail("particle entry without files");
            });
            if (!ok) return false;
        }
    }

    if (const Json* it = eng::Json::array(doc, "sounds")) {
        for (const Json& e : it->GetArray()) {
            const double seconds = eng::Json::number(e, "seconds", 0.1);
            // Written as !(seconds > 0) so that a value that is not a number would be refused too,
            // as it fails any comparison.
            if (!(seconds > 0) || seconds > 60) return r.fail("a sound lasts more than 0 and at most 60 s");
            bool ok = forEach(e, "i", {}, [&](const Vars& vars) {
                std::vector<std::string> names = texts(e, "files", vars);
                if (e.HasMember("file")) names.push_back(expand(eng::Json::text(e, "file"), vars));
                for (const std::string& n : names) m_sounds.push_back(SoundSpec{n, seconds});
                return !names.empty();
            });
            if (!ok) return r.fail("sound entry without files");
        }
    }

    // Stays null if there is no usable "templates" object, and then any entry that names a
    // template is refused.
    const Json* templates = nullptr;
    if (auto it = doc.FindMember("templates"); it != doc.MemberEnd() && it->value.IsObject()) templates = &it->value;

    if (const Json* it = eng::Json::array(doc, "armatures")) {
        for (const Json& raw : it->GetArray()) {
            // Declared inside the loop body because entry may point to it, so it must live until
            // the end of this pass.
            Json merged;
            const Json* entry = &raw;
            std::string tmpl = eng::Json::text(raw, "template");
            if (!tmpl.empty()) {
                if (!templates || !templates->HasMember(tmpl.c_str()))
                    return r.fail("unknown armature template " + tmpl);
                // The copies come from the document's allocator and are freed together with it.
                // Only the entry's own "template" is looked up, so a template cannot build on
                // another one.
                mergeInto(&merged, (*templates)[tmpl.c_str()], raw, doc.GetAllocator());
                entry = &merged;
            }
            // Works on the merged entry, so "each", "file" or the armatures themselves may come
            // from the template.
            bool ok = forEach(*entry, "i", {}, [&](const Vars& vars) {
                ArmatureFileSpec file;
                file.file = expand(eng::Json::text(*entry, "file"), vars);
                if (file.file.empty()) return r.fail("an armature entry needs a file");
                auto list = entry->FindMember("armatures");
                // An entry has two forms: with an "armatures" list it describes several in one
                // file, without one the entry is itself the single armature. An armature without a
                // name takes the bare file name, so within a list at most one should leave it out.
                if (list != entry->MemberEnd() && list->value.IsArray()) {
                    for (const Json& a : list->value.GetArray()) {
                        ArmatureSpec spec;
                        if (!r.armature(a, vars, baseName(file.file), &spec)) return false;
                        file.armatures.push_back(spec);
                    }
                } else {
                    ArmatureSpec spec;
                    if (!r.armature(*entry, vars, baseName(file.file), &spec)) return false;
                    file.armatures.push_back(spec);
                }
                // A file is stored only when all its armatures were read; an error in one of them
                // leaves the whole file out.
                m_armatureFiles.push_back(file);
                return true;
            });
            if (!ok) return false;
        }
    }
    return true;
}

}  // namespace artpack
