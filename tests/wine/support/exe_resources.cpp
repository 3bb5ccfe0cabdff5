// exe_resources PROGRAM.exe OUTDIR: what Windows reads from a program's file for Explorer, the
// Start menu and the file's Properties. Prints NAME=VALUE lines: the fixed version
// (fixed=A.B.C.D) and the version strings of U.S. English (FileVersion, ProductVersion,
// ProductName, FileDescription, OriginalFilename, CompanyName, LegalCopyright), then icon=SIZE
// for each picture of the file's first icon group. Each picture is decoded by Windows' own icon
// loader and written to OUTDIR/icon-SIZE.rgba: its rows from the top, 4 bytes a pixel (red,
// green, blue, alpha).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

#pragma pack(push, 2)
// One picture's entry as it lies in the resource. The packing of 2 keeps it at 14 bytes; with the
// usual alignment it would grow to 16 and the entries after the first would be read from the wrong
// place.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
// Header of an icon group, laid over the resource's own bytes. The array is declared with one
// element but stands for as many as count says, lying one after another.
struct IconGroup {
    WORD reserved;
    WORD type;
    WORD count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

// Returns the resource's bytes, or null if it cannot be found or loaded. The size is set only once
// the resource is found. The bytes belong to the module, so the caller frees nothing and may use
// them only while the module is loaded.
const void* resource(HMODULE module, LPCWSTR name, LPCWSTR type, DWORD* size) {
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) return nullptr;
    *size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    return loaded ? LockResource(loaded) : nullptr;
}

BOOL CALLBACK takeFirst(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) {
    *reinterpret_cast<LPWSTR*>(first) = name;
    // Ends the enumeration after the first name, so later icon groups are not looked at.
    return FALSE;
}

void printVersion(const char* path) {
    DWORD ignored = 0;
    // The size is 0 for a file without version data. Nothing is printed then, and main still goes
    // on to the icons.
    std::vector<char> info(GetFileVersionInfoSizeA(path, &ignored));
    if (info.empty() || !GetFileVersionInfoA(path, 0, static_cast<DWORD>(info.size()), info.data()))
        return;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointers that VerQueryValueA gives lead into info, so they are not freed. Each half of
    // the version packs two numbers: 0x00010002 prints as 1.2.
    if (VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
        std::printf("fixed=%lu.%lu.%lu.%lu\n", fixed->dwFileVersionMS >> 16,
                    fixed->dwFileVersionMS & 0xffff, fixed->dwFileVersionLS >> 16,
                    fixed->dwFileVersionLS & 0xffff);
    for (const char* name : {"FileVersion", "ProductVersion", "ProductName", "FileDescription",
                             "OriginalFilename", "CompanyName", "LegalCopyright"}) {
        // The block's name is the language 0409 (U.S. English) followed by the code page 04b0
        // (1200, Unicode). A string that the file lacks gets no line.
        std::string key = std::string("\\StringFileInfo\\040904b0\\") + name;
        char* value = nullptr;
        if (VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
            std::printf("%s=%s\n", name, value);
    }
}

// Decodes one icon picture with Windows' loader and writes its pixels; false if Windows cannot.
bool writeIcon(const void* bytes, DWORD size, int side, const std::string& file) {
    HICON icon = CreateIconFromResourceEx(static_cast<PBYTE>(const_cast<void*>(bytes)), size, TRUE,
                                          0x00030000, side, side, LR_DEFAULTCOLOR);
    if (icon == nullptr) return false;
    ICONINFO parts{};
    // A picture without a colour bitmap counts as unreadable.
    bool ok = GetIconInfo(icon, &parts) && parts.hbmColor != nullptr;
    std::vector<std::uint8_t> pixels(4 * side * side);
    if (ok) {
        // At 32 bits a pixel the rows need no padding, so the picture fills the buffer exactly: 48
        // pixels a side make 9216 bytes.
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = side;
        format.bmiHeader.biHeight = -side; // top row first
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        ok = GetDIBits(screen, parts.hbmColor, 0, side, pixels.data(), &format, DIB_RGB_COLORS) ==
             side;
        ReleaseDC(nullptr, screen);
    }
    // GetIconInfo makes new bitmaps that the caller must delete. Both handles began as null, so a
    // failed call leaves nothing to delete here.
    if (parts.hbmColor) DeleteObject(parts.hbmColor);
    if (parts.hbmMask) DeleteObject(parts.hbmMask);
    DestroyIcon(icon);
    if (!ok) return false;
    // Windows gives blue, green, red, alpha; swapping the first and third bytes makes it red
    // first.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return false;
    ok = std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    // The file is closed even after a short write, and an error that shows only when the buffer is
    // flushed at closing also counts as failure.
    return std::fclose(out) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: exe_resources PROGRAM.exe OUTDIR\n");
        return 2;
    }
    printVersion(argv[1]);
    // Opened as data, so none of the program's code runs and only its resources are read.
    HMODULE module =
        LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        std::fprintf(stderr, "exe_resources: cannot open %s\n", argv[1]);
        return 1;
    }
    LPWSTR groupName = nullptr;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, takeFirst,
                       reinterpret_cast<LONG_PTR>(&groupName));
    DWORD size = 0;
    const auto* group = groupName ? static_cast<const IconGroup*>(
                                        resource(module, groupName, MAKEINTRESOURCEW(14), &size))
                                  : nullptr;
    if (group == nullptr) {
        std::fprintf(stderr, "exe_resources: %s has no icon\n", argv[1]);
        return 1;
    }
    int status = 0;
    for (int i = 0; i < group->count; ++i) {
        const IconGroupEntry& entry = group->entries[i];
        // The width is a single byte, so 256 does not fit and is stored as 0.
        const int side = entry.width == 0 ? 256 : entry.width;
        // The group holds only the picture's id; its bytes are a resource of their own, and size
        // now becomes their length.
        const void* bytes =
            resource(module, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3) /* RT_ICON */, &size);
        const std::string file = std::string(argv[2]) + "/icon-" + std::to_string(side) + ".rgba";
        if (bytes == nullptr || !writeIcon(bytes, size, side, file)) {
            std::fprintf(stderr, "exe_resources: Windows cannot read the icon of %d pixels\n",
                         side);
            // One unreadable picture makes the exit status 1, but the others are still written and
            // listed.
            status = 1;
            continue;
        }
        std::printf("icon=%d\n", side);
    }
    return status;
}
