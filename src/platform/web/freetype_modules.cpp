// The browser build's FreeType start: only the modules the game's fonts need. FreeType's
// own FT_Init_FreeType registers every font format it was built with (Type 1, CFF, CID,
// PFR, Windows, PCF, BDF fonts, SDF and SVG renderers), which would all be linked; the
// game reads its TrueType fonts alone (DejaVu Sans, in its data). Defining the two
// functions of FreeType's ftinit here keeps that file, and the modules only it names, out
// of the wasm. The modules are those FreeType adds for TrueType, in its order: the
// auto-hinter (the subset fonts carry no hints, so FreeType hints them with it, as on the
// desktop), the TrueType driver, the SFNT tables and the anti-aliasing renderer.
// FREETYPE_PROPERTIES, read by FreeType's own start, has no meaning in a browser.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <map>

namespace {
// The memory manager of each library made here, freed with it (the library's own record
// of it is in FreeType's private headers).
std::map<FT_Library, FT_Memory>& Memories() {
    static std::map<FT_Library, FT_Memory> memories;
    return memories;
}
}  // namespace

extern "C" {

// FreeType's memory functions (ftsystem) and module classes, which its public headers
// do not declare; every class begins with the FT_Module_Class that FT_Add_Module reads.
FT_Memory FT_New_Memory(void);
void FT_Done_Memory(FT_Memory memory);
extern const FT_Module_Class autofit_module_class;
extern const FT_Module_Class tt_driver_class;
extern const FT_Module_Class sfnt_module_class;
extern const FT_Module_Class ft_smooth_renderer_class;

FT_Error FT_Init_FreeType(FT_Library* library) {
    FT_Memory memory = FT_New_Memory();
    if (!memory) return FT_Err_Unimplemented_Feature;
    if (const FT_Error error = FT_New_Library(memory, library)) {
        FT_Done_Memory(memory);
        return error;
    }
    for (const FT_Module_Class* module : {&autofit_module_class, &tt_driver_class,
                                          &sfnt_module_class, &ft_smooth_renderer_class})
        FT_Add_Module(*library, module);
    Memories()[*library] = memory;
    return FT_Err_Ok;
}

FT_Error FT_Done_FreeType(FT_Library library) {
    const auto it = Memories().find(library);
    if (it == Memories().end()) return FT_Err_Invalid_Library_Handle;
    const FT_Memory memory = it->second;
    Memories().erase(it);
    FT_Done_Library(library);
    FT_Done_Memory(memory);
    return FT_Err_Ok;
}
}
