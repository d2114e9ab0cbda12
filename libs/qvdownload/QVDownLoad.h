/* The suite's download library: whether a local program file must be
 * replaced, the download of its zipped new copy from the update server over
 * HTTP(S), and the unpacking of a zip archive. Loaded by name at run time
 * ("QVDownLoad.dll" in the suite, QVDownLoad.so here); the module looks up the
 * three functions below. Results: nonzero = true.
 *
 * Texts are 8-bit; a null text reads as empty. Message buffers hold 256 bytes:
 * a function writes at most 255 bytes and a NUL into a buffer that is not null,
 * and clears it on success.
 */
#ifndef QVDOWNLOAD_H
#define QVDOWNLOAD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* True when LocalFile is missing, or when Stamp (the server file's local
 * modification time, "YYYY/MM/DD hh:nn:ss" with any one-character separators,
 * optionally followed by milliseconds, or "YYYYMMDDhhnnss") is later than the
 * local file's. An empty or malformed Stamp keeps a local file that exists. */
int CompareFileToDown(const char* Stamp, const char* LocalFile);

/* Fetches RemoteFile from the update server into LocalFile. The server's base
 * address is Server when that is not empty, else the value "BaseURL" of the
 * registry key "Software\<AppName>\QVDownLoad" (HKEY_LOCAL_MACHINE). The remote
 * name's folders ('\' or '/'; a drive "d:" becomes the folder "d") are appended
 * to the base address. TimeOut: the whole transfer's limit in seconds (60 when
 * not a positive number). HttpStatus receives the server's status code (0 when
 * none arrived) and Bytes the size received. LocalFile is replaced only by a
 * complete download; it is left as it was on every failure. Mode and Flag are
 * accepted for the suite's callers and not used. */
int QVDownLoadFileEx(int Mode, const char* Server, const char* AppName, const char* TimeOut, const char* RemoteFile,
                     const char* LocalFile, int32_t* HttpStatus, char* Message, int32_t* Bytes, unsigned char Flag);

/* Unpacks every entry of ZipFile below DestFolder (created when missing).
 * An archive with an entry whose name is absolute, has a drive or contains a
 * ".." folder is refused before anything is written. Each file is written
 * under a temporary name beside its place and renamed into place when it is
 * whole and its checksum is right, so a file that was there stays whole when
 * its entry fails. FileCount receives the number of files written. */
int UnZipFilesOrDir(const char* ZipFile, const char* DestFolder, char* Message, int32_t* FileCount);

typedef int (*QvCompareFileToDownFn)(const char*, const char*);
typedef int (*QvDownLoadFileExFn)(int, const char*, const char*, const char*, const char*, const char*, int32_t*, char*,
                                  int32_t*, unsigned char);
typedef int (*QvUnZipFilesOrDirFn)(const char*, const char*, char*, int32_t*);

#ifdef __cplusplus
}
#endif

#endif
