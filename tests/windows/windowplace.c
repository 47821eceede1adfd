/* windowplace.exe CAPTION: the place of the top-level window of that caption as Windows
 * itself has it: "X,Y WIDTHxHEIGHT" of its visible frame, the frame less the invisible
 * sizing border that Windows keeps at its sides and bottom (as the desktop window manager
 * gives it, DWMWA_EXTENDED_FRAME_BOUNDS); exit status 1 when there is no such window.
 * Under Wine the X window shows only the client area, placed by Wine's own frame metrics, so
 * the frame's place is asked of Windows. */
#include <windows.h>

#include <dwmapi.h>
#include <stdio.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return 2;
    HWND window = FindWindowW(NULL, argv[1]);
    RECT frame, visible;
    if (!window || !GetWindowRect(window, &frame))
        return 1;
    if (FAILED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &visible,
                                     sizeof visible)))
        visible = frame;
    POINT client = {0, 0};
    ClientToScreen(window, &client);
    printf("%ld,%ld %ldx%ld frame %ld,%ld client %ld,%ld\n", visible.left, visible.top,
           visible.right - visible.left, visible.bottom - visible.top, frame.left, frame.top,
           client.x, client.y);
    return 0;
}
