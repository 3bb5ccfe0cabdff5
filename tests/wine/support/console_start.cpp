// console_start OUT.txt PROGRAM: starts PROGRAM from a console the way cmd.exe starts a GUI
// program: the program is handed no standard input, output or error, and the console is its
// parent's. Once the program has ended, the console's text goes to OUT.txt (one line per row of
// the console, in UTF-8, blanks at the ends of rows cut), and console_start ends with the
// program's exit status. A line that the program wrote to standard error is in OUT.txt only if
// the program found its way to the console.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int failed(const char* what) {
    std::fprintf(stderr, "console_start: %s (error %lu)\n", what, GetLastError());
    return 125;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: console_start OUT.txt PROGRAM\n");
        return 2;
    }
    // A console of its own, whatever this program was started with (Wine may give it one that
    // passes to the Linux side), and this program's own messages keep their way out.
    HANDLE ownError = GetStdHandle(STD_ERROR_HANDLE);
    FreeConsole();
    if (!AllocConsole()) return failed("cannot make a console");
    SetStdHandle(STD_ERROR_HANDLE, ownError);
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return failed("cannot open the console");
    // Room for every line the program may write, without scrolling any out.
    SetConsoleScreenBufferSize(console, COORD{200, 2000});

    std::string commandLine = std::string("\"") + argv[2] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES; // all three null: what a GUI program gets
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return failed("cannot start the program");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 125;
    GetExitCodeProcess(process.hProcess, &status);

    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(console, &screen)) return failed("cannot read the console");
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) return failed("cannot write the console's text");
    const SHORT width = screen.dwSize.X;
    std::wstring row(width, L' ');
    for (SHORT y = 0; y <= screen.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, row.data(), width, COORD{0, y}, &read);
        std::wstring line = row.substr(0, read);
        line.erase(line.find_last_not_of(L' ') + 1);
        std::string utf8(line.size() * 4, '\0');
        utf8.resize(WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                        utf8.data(), static_cast<int>(utf8.size()), nullptr,
                                        nullptr));
        std::fprintf(out, "%s\n", utf8.c_str());
    }
    std::fclose(out);
    return static_cast<int>(status);
}
