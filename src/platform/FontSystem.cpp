#include "platform/FontSystem.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

FcConfig* fontconfig(void* configuration) {
    return static_cast<FcConfig*>(configuration);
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

// fontconfig's best face for a pattern after its own substitutions (aliases, default style); false for none.
bool bestMatch(FcConfig* configuration, FcPattern* pattern, FontSystem::Face& face) {
    FcConfigSubstitute(configuration, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(configuration, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    face = faceOf(match);
    FcPatternDestroy(match);
    return !face.path.empty();
}

// Every readable face with the value for object, sorted by PostScript name, then file, so that the order never depends on
// the order of the font folders.
std::vector<FontSystem::Face> listWith(FcConfig* configuration, const char* object, const std::string& value) {
    std::vector<FontSystem::Face> faces;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, object, text(value));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_POSTSCRIPT_NAME, nullptr);
    FcFontSet* set = FcFontList(configuration, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (set == nullptr) {
        return faces;
    }
    for (int i = 0; i < set->nfont; ++i) {
        FontSystem::Face face = faceOf(set->fonts[i]);
        // fontconfig keeps listing an added file after it is gone.
        if (access(face.path.c_str(), R_OK) == 0) {
            faces.push_back(face);
        }
    }
    FcFontSetDestroy(set);
    std::sort(faces.begin(), faces.end(), [](const FontSystem::Face& a, const FontSystem::Face& b) {
        return a.postScriptName != b.postScriptName ? a.postScriptName < b.postScriptName
                                                    : a.path != b.path ? a.path < b.path : a.index < b.index;
    });
    return faces;
}

} // namespace

FontSystem::FontSystem() : configuration(FcInitLoadConfigAndFonts()) {
}

FontSystem::~FontSystem() {
    if (configuration != nullptr) {
        FcConfigDestroy(fontconfig(configuration));
    }
}

bool FontSystem::addFontFile(const std::string& path, std::string& postScriptName, std::string& error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    FT_Face face = nullptr;
    const FT_Error code = FT_New_Face(library, path.c_str(), 0, &face);
    if (code != 0) {
        FT_Done_FreeType(library);
        error = "The file " + path + " cannot be opened as a font (FreeType error " + std::to_string(code) + ")";
        return false;
    }
    const char* name = FT_Get_Postscript_Name(face);
    std::string found = name != nullptr ? name : face->family_name != nullptr ? face->family_name : "";
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (configuration == nullptr || !FcConfigAppFontAddFile(fontconfig(configuration), text(path))) {
        error = "The font file " + path + " cannot be added to the font configuration";
        return false;
    }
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
    if (!bestMatch(fontconfig(configuration), pattern, match) || !hasFamily(match, family)) {
        return false;
    }
    face = match;
    return true;
}

bool FontSystem::findPostScriptName(const std::string& name, Face& face) {
    if (configuration == nullptr) {
        return false;
    }
    for (const Face& candidate : listWith(fontconfig(configuration), FC_POSTSCRIPT_NAME, name)) {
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
    for (const Face& candidate : listWith(fontconfig(configuration), FC_FAMILY, family)) {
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
    return bestMatch(fontconfig(configuration), pattern, face);
}

std::unique_ptr<FontFace> FontSystem::open(const Face& face, float32 pixelSize, std::string& error) {
    return FontFace::open(face.path, face.index, pixelSize, error);
}

} // namespace platform
