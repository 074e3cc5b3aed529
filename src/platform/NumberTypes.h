#ifndef PLATFORM_NUMBERTYPES_H
#define PLATFORM_NUMBERTYPES_H

/*!
 @header NumberTypes
 The fixed-width number types used throughout the system, defined here, in
 its lowest layer, so that this layer needs no header of the layers above.

 They are global typedefs on purpose: Box2D declares the narrow ones
 identically at global scope, and identical typedefs may be repeated.
 The 64-bit names are `long long` rather than `int64_t` (which is `long`
 on 64-bit Linux), so that overloads taking `int64`, `uint64`, `long` and
 `unsigned long` never collide and every `int64` is the same type as the
 value a number box holds.
*/

typedef signed char int8;
typedef signed short int16;
typedef signed int int32;
typedef long long int64;

typedef unsigned char uint8;
typedef unsigned short uint16;
typedef unsigned int uint32;
typedef unsigned long long uint64;

typedef float float32;
typedef double float64;

static_assert(sizeof(int8) == 1 && sizeof(int16) == 2 && sizeof(int32) == 4 && sizeof(int64) == 8,
              "signed integer widths");
static_assert(sizeof(uint8) == 1 && sizeof(uint16) == 2 && sizeof(uint32) == 4 && sizeof(uint64) == 8,
              "unsigned integer widths");
static_assert(sizeof(float32) == 4 && sizeof(float64) == 8, "floating-point widths");

#endif
