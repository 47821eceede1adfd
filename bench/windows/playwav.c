/* playwav.exe FILE.wav: the baseline of the press-to-sound benchmark under Wine: a window of
 * Windows' own that plays the WAV file through the system's own player (PlaySoundW) when it
 * is clicked, as the program's Play button plays the recording. */
#include <windows.h>

#include <mmsystem.h>

static const wchar_t *file;

static LRESULT CALLBACK handle(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_LBUTTONDOWN) {
        PlaySoundW(file, NULL, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return 2;
    file = argv[1];
    WNDCLASSW kind = {0};
    kind.lpfnWndProc = handle;
    kind.hInstance = GetModuleHandleW(NULL);
    kind.lpszClassName = L"playwav";
    RegisterClassW(&kind);
    CreateWindowW(L"playwav", L"playwav", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                  NULL, NULL, kind.hInstance, NULL);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
