/*
 * tirvak plug-in: what a host application needs to load and drive it.
 *
 * The host loads libtirvak.so, reads the command table from its resources
 * (TirvakLoadString, TirvakFindResource) and calls TIRVAK:
 *
 *   message 0  once after loading: opens the spelling session;
 *   message 1  for every command a script calls;
 *   message 2  before unloading: closes the session;
 *   message 3  asks for a command's parameter syntax (message block);
 *   message 4  marks the host's message block.
 *
 * Every call brings the host callback. Through it the plug-in learns which
 * command is meant (HOST_COMMAND_NUMBER), reads the script's parameters
 * (slot 210 holds their count as text, slot 210 + k parameter k), writes
 * results into them, writes the command's status into slot 200 and has
 * script procedures run (an error procedure after a failed command, a
 * replace procedure for each change made to a text). TIRVAK itself always
 * returns 0.
 *
 * Text is 8-bit code page 1252, one byte per character.
 */
#ifndef TIRVAK_HOST_H
#define TIRVAK_HOST_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define TIRVAK_EXPORT __attribute__((visibility("default")))
#else
#define TIRVAK_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The host callback ----
 * The first argument is a selector below; each further argument is one
 * intptr_t (16-bit values sign-extended; addresses as they are). Numbers
 * travel as the address of a double. The plug-in uses the result of
 * HOST_PROPERTY_ID only. */
typedef intptr_t (*TirvakHostCallback)(intptr_t selector, ...);

/* The plug-in's one entry point. message: its low 16 bits, signed, are the
 * message code (0 to 4; others do nothing); reserved1..4 are not read. */
TIRVAK_EXPORT int16_t TIRVAK(intptr_t message, intptr_t reserved1, intptr_t reserved2,
                             intptr_t reserved3, intptr_t reserved4, TirvakHostCallback callback);

enum TirvakMessage {
  TIRVAK_MSG_SET_UP = 0,
  TIRVAK_MSG_RUN_COMMAND = 1,
  TIRVAK_MSG_SHUT_DOWN = 2,
  TIRVAK_MSG_DESCRIBE = 3,
  TIRVAK_MSG_MARK = 4
};

/* ---- Selectors: what the plug-in asks of the host ---- */
enum TirvakHostSelector {
  /* (name): the id of the array property of that name (a length-prefixed
   * string, see below). The only selector whose result is used. */
  HOST_PROPERTY_ID = 28,
  /* (slot, double *out): the slot's value as a number. */
  HOST_GET_NUMBER = 29,
  /* (slot, type, value): sets the slot. HOST_TYPE_TEXT: value is a
   * NUL-terminated text. HOST_TYPE_TEXT_BLOCK: value is the address of a
   * TirvakMemHandle variable (as for HOST_GET_VALUE), whose block holds a
   * 32-bit length and the bytes; the host copies them before it returns,
   * and the block stays the plug-in's. */
  HOST_SET_VALUE = 30,
  /* (slot, const double *in): sets the slot to a number. */
  HOST_SET_NUMBER = 31,
  /* (slot, type, size, out): reads the slot.
   *   HOST_TYPE_TEXT: a NUL-terminated text into out, a buffer of size
   *     bytes (NUL included).
   *   HOST_TYPE_TEXT_BLOCK: out is the address of a TirvakMemHandle
   *     variable whose block the host fills with a 32-bit length and the
   *     bytes (at most size bytes of text); the host may resize the block or
   *     put another handle into the variable. The plug-in frees it.
   *   HOST_TYPE_TEXT_LENGTH: an int32_t, the length of the slot's text.
   *   HOST_TYPE_ARRAY: an int16_t, the reference of the slot's array. */
  HOST_GET_VALUE = 38,
  /* (array, column, HOST_TYPE_TEXT, buffer, TirvakElementRequest *): the
   * element's text, cut to the request's size; "" past the end. */
  HOST_GET_ELEMENT = 39,
  /* (array, element, column, HOST_TYPE_TEXT, text): sets an element. */
  HOST_SET_ELEMENT = 41,
  /* (array, element, column, const double *in): sets an element to a
   * number; element 0 with a property id as column sets that property. */
  HOST_SET_ELEMENT_NUMBER = 42,
  /* (operation, array, count): an array operation below. */
  HOST_ARRAY_OP = 43,
  /* (name, 0): runs the script procedure of that name (a length-prefixed
   * string); returns when it has finished. It may call commands again. */
  HOST_CALL_PROCEDURE = 44,
  /* (TirvakParamRecord *): describes the parameter in its slot field. */
  HOST_DESCRIBE_PARAM = 45,
  /* (int32_t *out): the command number; its low 16 bits count. */
  HOST_COMMAND_NUMBER = 48,
  /* (void **out): the host's message block, or null. */
  HOST_MESSAGE_BLOCK = 49,
  /* (id): releases a property id that HOST_PROPERTY_ID gave. */
  HOST_RELEASE_PROPERTY_ID = 56,
  /* (array, TirvakArrayInfo *): the array's column count and column ids. */
  HOST_ARRAY_INFO = 69
};

/* ---- Slots ---- */
#define TIRVAK_STATUS_SLOT 200      /* the command's status, a number */
#define TIRVAK_PARAM_COUNT_SLOT 210 /* the number of parameters, as text */
#define TIRVAK_FIRST_PARAM_SLOT 211 /* parameter k is slot 210 + k */

/* ---- Value types ---- */
enum TirvakValueType {
  HOST_TYPE_TEXT = 2,
  HOST_TYPE_TEXT_BLOCK = 8,
  HOST_TYPE_TEXT_LENGTH = 11,
  HOST_TYPE_ARRAY = 240
};

/* The most text bytes the plug-in asks for in one text block. */
#define TIRVAK_TEXT_BLOCK_LIMIT 10000000

/* ---- Array operations (HOST_ARRAY_OP) ---- */
enum TirvakArrayOp {
  ARRAY_OP_CLEAR = 0,   /* empties the array */
  ARRAY_OP_APPEND = 1,  /* adds one element (count 0) */
  ARRAY_OP_SET_SIZE = 6 /* makes the array count elements long */
};

/* ---- Records ---- */

/* Length-prefixed names (procedure and property names): a length byte, the
 * characters, a NUL; at most 254 characters, in a 256-byte buffer. */
#define TIRVAK_NAME_BUFFER_SIZE 256

/* HOST_ARRAY_INFO, 24 bytes. The plug-in fills the record; the host writes
 * the array's column count into columnCount and up to idsWanted column ids
 * into the array columnIds points at. */
typedef struct TirvakArrayInfo {
  uint8_t zero[3];      /* 0 */
  uint8_t one;          /* 1 */
  int16_t zero2;        /* 0 */
  int16_t idsWanted;    /* 1 or 3 */
  uint8_t unused[2];    /* not set */
  int16_t columnCount;  /* out */
  int32_t zero3;        /* 0 */
  int16_t *columnIds;   /* where the host writes the column ids */
} TirvakArrayInfo;

/* HOST_GET_ELEMENT's last argument. */
typedef struct TirvakElementRequest {
  int32_t element;    /* 1 for the first element */
  int32_t bufferSize; /* bytes of the buffer, NUL included */
} TirvakElementRequest;

/* HOST_DESCRIBE_PARAM, 336 bytes. The plug-in sets nameLength to 0 and slot
 * to the parameter's slot; it takes a text parameter only when the host
 * answers typeClass 0 and isText 1. */
typedef struct TirvakParamRecord {
  uint8_t nameLength;     /* offset 0: length-prefixed name, filled by the host */
  char name[255];
  int16_t slot;           /* offset 256, in */
  int16_t typeClass;      /* offset 258, out: 0 for a text */
  uint8_t unused[72];     /* offset 260 */
  int16_t isText;         /* offset 332, out: 1 for a text */
  int16_t unused2;        /* offset 334 */
} TirvakParamRecord;

/* The message block (HOST_MESSAGE_BLOCK). The plug-in touches only these
 * offsets; message 3 writes up to 255 answer bytes from offset 11, so the
 * block must hold at least TIRVAK_MESSAGE_BLOCK_SIZE bytes. */
#define TIRVAK_MSGBLOCK_KIND 6          /* int16: 5 asks for the parameter syntax */
#define TIRVAK_MSGBLOCK_FLAG 8          /* uint8: message 3 sets it to 0 */
#define TIRVAK_MSGBLOCK_ANSWER_LENGTH 10 /* uint8: length of the answer */
#define TIRVAK_MSGBLOCK_ANSWER 11       /* the answer's bytes */
#define TIRVAK_MSGBLOCK_MARK 14         /* int16: message 4 sets it to 1 */
#define TIRVAK_MSGBLOCK_KIND_SYNTAX 5
#define TIRVAK_MESSAGE_BLOCK_SIZE (TIRVAK_MSGBLOCK_ANSWER + 256)

/* ---- Host status codes (besides the engine's result codes of talv.h) ---- */
#define ERR_PARAM_COUNT (-500)       /* a parameter count the command refuses */
#define ERR_BAD_COMMAND (-501)       /* a command number outside 1 to 30 */
#define ERR_SENTENCE_TOO_LONG (-502) /* a sentence over 1,024 bytes */

/* ---- Movable memory, shared by host and plug-in ----
 * Text blocks travel between them in these blocks. A handle stays the same
 * while its block moves; a pointer from TirvakGlobalLock is valid while the
 * block stays locked. Handles that were freed or never given out are refused. */
typedef struct MovableBlock *TirvakMemHandle;

/* A zero-filled block of size bytes; null when memory runs out. */
TIRVAK_EXPORT TirvakMemHandle TirvakGlobalAlloc(size_t size);
/* Resizes, keeping the first bytes; the same handle, or null (block kept). */
TIRVAK_EXPORT TirvakMemHandle TirvakGlobalReAlloc(TirvakMemHandle handle, size_t size);
/* Null when freed; the handle itself when it is not a live one. */
TIRVAK_EXPORT TirvakMemHandle TirvakGlobalFree(TirvakMemHandle handle);
TIRVAK_EXPORT void *TirvakGlobalLock(TirvakMemHandle handle);
/* Non-zero while the block stays locked by an earlier lock. */
TIRVAK_EXPORT int TirvakGlobalUnlock(TirvakMemHandle handle);
TIRVAK_EXPORT size_t TirvakGlobalSize(TirvakMemHandle handle);
/* The handle of the block whose first byte TirvakGlobalLock gave. */
TIRVAK_EXPORT TirvakMemHandle TirvakGlobalHandle(const void *pointer);

/* ---- The command table ----
 * String id n + 9 (10 to 39) is the entry of command number n (1 to 30):
 * its name, its parameter syntax from "(" to ")", a colon and a number; id 40
 * is the marker "*TIRVAK". The raw-data resource "Q7INF" holds 14 bytes. */
#define TIRVAK_RESOURCE_LANGUAGE 1033
#define TIRVAK_FIRST_COMMAND_STRING 10
#define TIRVAK_COMMAND_COUNT 30

/* Copies string id into buffer (size bytes, NUL included); returns the
 * characters copied, 0 when there is no such string. */
TIRVAK_EXPORT int TirvakLoadString(unsigned id, char *buffer, int size);
/* The bytes of a raw-data resource and their number; null when missing. */
TIRVAK_EXPORT const void *TirvakFindResource(const char *name, uint16_t language, size_t *size);

#ifdef __cplusplus
}
#endif

#endif /* TIRVAK_HOST_H */
