// shortcut_info SHORTCUT.lnk: what Windows reads from a shortcut when it is started, one NAME=VALUE
// line each: target= (the program it starts), folder= (the working folder the program starts in)
// and icon= (the icon's file and index).
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    std::string out(4 * wcslen(text) + 1, '\0');
    out.resize(WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), static_cast<int>(out.size()),
                                   nullptr, nullptr));
    if (!out.empty()) out.pop_back(); // the terminating null
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shortcut_info SHORTCUT.lnk\n");
        return 2;
    }
    std::wstring path(MultiByteToWideChar(CP_ACP, 0, argv[1], -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path.data(), static_cast<int>(path.size()));
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    int status = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
        wchar_t target[MAX_PATH] = L"", folder[MAX_PATH] = L"", icon[MAX_PATH] = L"";
        int index = 0;
        link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->GetWorkingDirectory(folder, MAX_PATH);
        link->GetIconLocation(icon, MAX_PATH, &index);
        std::printf("target=%s\nfolder=%s\nicon=%s,%d\n", utf8(target).c_str(),
                    utf8(folder).c_str(), utf8(icon).c_str(), index);
        status = 0;
    } else {
        std::fprintf(stderr, "shortcut_info: cannot read %s\n", argv[1]);
    }
    if (file) file->Release();
    if (link) link->Release();
    CoUninitialize();
    return status;
}
