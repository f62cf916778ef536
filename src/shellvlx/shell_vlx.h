/* libShellVlx: the "Envoyer par e-mail" entry that file managers add to their files' menus. The
 * files go to the running mail program, which opens a new message with them attached; when the
 * program does not run, it is started with them. A C interface, for whatever a file manager's
 * extension is written in; every text is UTF-8. */
#ifndef PLUMEROC_SHELL_VLX_H
#define PLUMEROC_SHELL_VLX_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The menu entry's caption and its help text. */
const char* shellvlx_menu_caption(void);
const char* shellvlx_help_text(void);

/* The request the program receives for these files: "FILETOSEND" followed by each path, each
 * followed by "|". Writes it with its closing NUL into buffer when it fits; returns its length
 * without the NUL either way. */
size_t shellvlx_request(const char* const* paths, size_t count, char* buffer, size_t size);

/* The results of shellvlx_send_files. */
enum {
  SHELLVLX_HANDED_OVER = 0, /* the running program took the files */
  SHELLVLX_STARTED = 1,     /* the program was started with them */
  SHELLVLX_NOTHING = 2,     /* no file was given: nothing done */
  SHELLVLX_FAILED = -1      /* the program could not be started */
};

/* Hands the files to the running program, or starts the program with them. */
int shellvlx_send_files(const char* const* paths, size_t count);

#ifdef __cplusplus
}
#endif

#endif
