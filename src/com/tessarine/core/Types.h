#ifndef COM_TESSARINE_CORE_TYPES_H
#define COM_TESSARINE_CORE_TYPES_H

/*!
 @header Types
 The fixed-width number types used throughout the system (int8 ... uint64,
 float32, float64). The Linux layer, which includes nothing above it, uses
 them too, so they are defined there.
*/

#include "platform/NumberTypes.h"

#endif
