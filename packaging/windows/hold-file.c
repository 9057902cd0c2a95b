/* For the installer's check (check-installer.sh): holds a file open, shared with no one, as a
 * program that uses it would, until it is ended; once it holds the file it makes a second one.
 *   hold-file.exe <file to hold> <file to make once it holds it>
 */
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    HANDLE held = CreateFileW(argv[1], GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (held == INVALID_HANDLE_VALUE)
        return 1;
    HANDLE told = CreateFileW(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (told == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle(told);
    Sleep(INFINITE);
    return 0;
}
