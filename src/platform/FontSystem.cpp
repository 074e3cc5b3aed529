#include "platform/FontSystem.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
// After fontconfig's and FreeType's own headers, whose types it uses.
#include <fontconfig/fcfreetype.h>

#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

// A font file may hold many faces; a file claiming more than this has the rest left out, so that a forged count
// cannot keep the program reading one file's faces for minutes.
const FT_Long MOST_FACES_A_FILE = 64;

// What an added font's faces give as their file: never a path, which is absolute, so nothing opens it as one.
const std::string ADDED_FONT = "added font: ";

FcConfig* fontconfig(void* configuration) {
    return static_cast<FcConfig*>(configuration);
}

FcFontSet* fontSet(void* added) {
    return static_cast<FcFontSet*>(added);
}

bool isAdded(const FontSystem::Face& face) {
    return face.path.compare(0, ADDED_FONT.size(), ADDED_FONT) == 0;
}

const FcChar8* text(const std::string& value) {
    return reinterpret_cast<const FcChar8*>(value.c_str());
}

std::string stringOf(FcPattern* pattern, const char* object, int which = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, which, &value) != FcResultMatch || value == nullptr) {
        return std::string();
    }
    return reinterpret_cast<const char*>(value);
}

FontSystem::Face faceOf(FcPattern* pattern) {
    FontSystem::Face face;
    face.path = stringOf(pattern, FC_FILE);
    int index = 0;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch) {
        face.index = index;
    }
    FcChar8* family = nullptr;
    for (int which = 0; FcPatternGetString(pattern, FC_FAMILY, which, &family) == FcResultMatch; ++which) {
        face.families.push_back(reinterpret_cast<const char*>(family));
    }
    face.postScriptName = stringOf(pattern, FC_POSTSCRIPT_NAME);
    return face;
}

bool hasFamily(const FontSystem::Face& face, const std::string& family) {
    return std::any_of(face.families.begin(), face.families.end(), [&family](const std::string& name) {
        return FcStrCmpIgnoreCase(text(name), text(family)) == 0;
    });
}

// The faces looked among: the machine's, then those the program added, as fontconfig orders its own sets.
struct FaceSets {
    FaceSets(FcConfig* configuration, void* added) {
        for (FcFontSet* set : {FcConfigGetFonts(configuration, FcSetSystem), fontSet(added)}) {
            if (set != nullptr) {
                sets[count++] = set;
            }
        }
    }

    FcFontSet* sets[2] = {nullptr, nullptr};
    int count = 0;
};

// fontconfig's best face for a pattern after its own substitutions (aliases, default style); false for none.
bool bestMatch(FcConfig* configuration, void* added, FcPattern* pattern, FontSystem::Face& face) {
    FcConfigSubstitute(configuration, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FaceSets faces(configuration, added);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontSetMatch(configuration, faces.sets, faces.count, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    face = faceOf(match);
    FcPatternDestroy(match);
    return !face.path.empty();
}

// Every readable face with the value for object, sorted by PostScript name, then the program's own before the
// machine's, then file, so that the order never depends on the order of the font folders.
std::vector<FontSystem::Face> listWith(FcConfig* configuration, void* added, const char* object,
                                       const std::string& value) {
    std::vector<FontSystem::Face> listed;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, object, text(value));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_POSTSCRIPT_NAME, nullptr);
    FaceSets faces(configuration, added);
    FcFontSet* set = FcFontSetList(configuration, faces.sets, faces.count, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (set == nullptr) {
        return listed;
    }
    for (int i = 0; i < set->nfont; ++i) {
        FontSystem::Face face = faceOf(set->fonts[i]);
        // fontconfig keeps listing a file of the machine's after it is gone; an added font's bytes stay.
        if (isAdded(face) || access(face.path.c_str(), R_OK) == 0) {
            listed.push_back(face);
        }
    }
    FcFontSetDestroy(set);
    std::sort(listed.begin(), listed.end(), [](const FontSystem::Face& a, const FontSystem::Face& b) {
        if (a.postScriptName != b.postScriptName) {
            return a.postScriptName < b.postScriptName;
        }
        if (isAdded(a) != isAdded(b)) {
            return isAdded(a);
        }
        return a.path != b.path ? a.path < b.path : a.index < b.index;
    });
    return listed;
}

} // namespace

FontSystem::FontSystem() : configuration(FcInitLoadConfigAndFonts()), added(FcFontSetCreate()) {
}

FontSystem::~FontSystem() {
    if (added != nullptr) {
        FcFontSetDestroy(fontSet(added));
    }
    if (configuration != nullptr) {
        FcConfigDestroy(fontconfig(configuration));
    }
}

bool FontSystem::addFont(const std::string& name, const FontFace::Bytes& bytes, std::string& postScriptName,
                         std::string& error) {
    if (configuration == nullptr || added == nullptr) {
        error = "The font " + name + " cannot be added: there is no font configuration";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    const std::string file = ADDED_FONT + name;
    std::vector<FcPattern*> faces;
    std::string found;
    FT_Long count = 1;
    for (FT_Long index = 0; index < count && index < MOST_FACES_A_FILE; ++index) {
        FT_Face face = nullptr;
        const FT_Error code =
            FT_New_Memory_Face(library, bytes.start.get(), static_cast<FT_Long>(bytes.length), index, &face);
        if (code != 0) {
            if (index == 0) {
                error =
                    "The file " + name + " cannot be opened as a font (FreeType error " + std::to_string(code) + ")";
            }
            break;
        }
        if (index == 0) {
            count = face->num_faces;
            const char* psName = FT_Get_Postscript_Name(face);
            found = psName != nullptr ? psName : face->family_name != nullptr ? face->family_name : "";
        }
        // fontconfig learns the face from FreeType's reading of the bytes, never from a file.
        FcPattern* pattern = FcFreeTypeQueryFace(face, text(file), static_cast<unsigned int>(index), nullptr);
        FT_Done_Face(face);
        if (pattern != nullptr) {
            faces.push_back(pattern);
        }
    }
    FT_Done_FreeType(library);
    if (faces.empty()) {
        if (error.empty()) {
            error = "The font " + name + " has no face the font configuration can read";
        }
        return false;
    }
    for (FcPattern* face : faces) {
        if (!FcFontSetAdd(fontSet(added), face)) {
            FcPatternDestroy(face);
        }
    }
    addedBytes[file] = bytes;
    postScriptName = found;
    return true;
}

bool FontSystem::findFamily(const std::string& family, Face& face) {
    if (configuration == nullptr) {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, text(family));
    Face match;
    if (!bestMatch(fontconfig(configuration), added, pattern, match) || !hasFamily(match, family)) {
        return false;
    }
    face = match;
    return true;
}

bool FontSystem::findPostScriptName(const std::string& name, Face& face) {
    if (configuration == nullptr) {
        return false;
    }
    for (const Face& candidate : listWith(fontconfig(configuration), added, FC_POSTSCRIPT_NAME, name)) {
        if (candidate.postScriptName == name) {
            face = candidate;
            return true;
        }
    }
    return false;
}

std::vector<FontSystem::Face> FontSystem::listFamily(const std::string& family) {
    std::vector<Face> faces;
    if (configuration == nullptr) {
        return faces;
    }
    for (const Face& candidate : listWith(fontconfig(configuration), added, FC_FAMILY, family)) {
        // fontconfig also ignores blanks in family names; the system asks for names as they are.
        if (hasFamily(candidate, family)) {
            faces.push_back(candidate);
        }
    }
    return faces;
}

bool FontSystem::findDefault(Face& face) {
    if (configuration == nullptr) {
        return false;
    }
    // Not through FcNameParse: in fontconfig's name syntax "sans-serif" is the family "sans" at the size "serif".
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, text("sans-serif"));
    return bestMatch(fontconfig(configuration), added, pattern, face);
}

std::unique_ptr<FontFace> FontSystem::open(const Face& face, float32 pixelSize, std::string& error) {
    if (isAdded(face)) {
        const auto bytes = addedBytes.find(face.path);
        if (bytes == addedBytes.end()) {
            error = "The font " + face.path + " was never added";
            return nullptr;
        }
        return FontFace::open(bytes->second, face.path, face.index, pixelSize, error);
    }
    return FontFace::open(face.path, face.index, pixelSize, error);
}

} // namespace platform
