#ifndef COM_TESSARINE_CORE_DATA_H
#define COM_TESSARINE_CORE_DATA_H

#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

class Data;
typedef std::shared_ptr<Data> SPData;

/*!
 @class Data
 A byte buffer with its length. It owns its bytes when it made them itself
 (and then frees them), or refers to bytes that somebody else keeps alive.
 Shared through SPData, never copied.
*/
class Data : public Object {
    QPLX_CLASS_OBJECT
public:
    /*!
     With copy, a new buffer holding a copy of source's length bytes; without, source itself, not owned.
     A null source with a length throws NullPointerException.
    */
    Data(void* source, uint32 length, bool copy);

    /*! A new, owned, uninitialised buffer of length bytes for the creator to fill through getBytes. */
    explicit Data(uint32 length);

    /*! A new, owned buffer holding text's bytes (no terminating zero). */
    explicit Data(const std::string& text);

    ~Data() override;

    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    static SPData New(const std::string& text);

    /*! Exactly the buffer's bytes, zero bytes included. */
    std::string toString() const override;

    uint8* getBytes() const;
    uint32 getLength() const;

    /*! Frees an owned buffer and leaves the Data empty; a second call does nothing. */
    void release();

private:
    uint8* bytes;
    uint32 length;
    bool owner;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
