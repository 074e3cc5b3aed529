#ifndef PLATFORM_FONTSYSTEM_H
#define PLATFORM_FONTSYSTEM_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontFace.h"
#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class FontSystem
 The fonts the machine has, as fontconfig knows them (its configuration is
 read once, when the object is made: FONTCONFIG_FILE names another one), plus
 the fonts the program adds from their bytes. Finds faces by family, PostScript name or
 the generic "sans-serif", and opens them through FontFace.

 fontconfig always answers some font, the nearest it has; these lookups
 answer only faces of what was asked for. Main thread only.
*/
class FontSystem {
public:
    /*! Where a face lives and what it is called. */
    struct Face {
        /*! The machine's font file, or for an added font a name that is no path (it never starts with "/"). */
        std::string path;
        int32 index = 0;
        /*! Every family name the face gives, the first one first. */
        std::vector<std::string> families;
        std::string postScriptName;
    };

    FontSystem();
    ~FontSystem();

    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;

    /*!
     Adds a font file's bytes for the program's own use, the file read by
     the caller however it must be read: nothing here opens a file by name
     (fontconfig and FreeType get the bytes). The bytes are kept for as long
     as the font system lives. name says which font in errors. Answers the
     first face's PostScript name (its family name when it has none); answers
     false, with the reason in error and nothing added, when FreeType cannot
     read the bytes as a font. Of a file with many faces the first 64 are
     added.
    */
    bool addFont(const std::string& name, const FontFace::Bytes& bytes, std::string& postScriptName,
                 std::string& error);

    /*!
     The regular face of a family: fontconfig's best match for the family,
     taken only when one of the match's family names is family (ignoring
     case).
    */
    bool findFamily(const std::string& family, Face& face);

    /*! The face whose PostScript name is name (exactly). */
    bool findPostScriptName(const std::string& name, Face& face);

    /*! Every face that has family among its family names (ignoring case), sorted by PostScript name. */
    std::vector<Face> listFamily(const std::string& family);

    /*! fontconfig's face for "sans-serif": the last resort. False only when the machine has no font at all. */
    bool findDefault(Face& face);

    /*! face at pixelSize pixels to the em; see FontFace::open. */
    std::unique_ptr<FontFace> open(const Face& face, float32 pixelSize, std::string& error);

private:
    // fontconfig's FcConfig and the FcFontSet of the added fonts' faces, kept out of this header.
    void* configuration;
    void* added;
    // The bytes of the added fonts, by the name their faces give as their file.
    std::map<std::string, FontFace::Bytes> addedBytes;
};

} // namespace platform

#endif
