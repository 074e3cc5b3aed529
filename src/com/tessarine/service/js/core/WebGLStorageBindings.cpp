/*
 * Remembers which storage was last bound at each texture unit, buffer target, renderbuffer and
 * framebuffer, and gives it back for the name GL reports. Binding writes a name and a weak
 * pointer; a lookup compares the name and locks the pointer, so another name or a storage already
 * gone yields null. Name 0 finds nothing, except for textures, where it leads to a default storage
 * owned here.
 */
#include "com/tessarine/service/js/core/WebGLStorageBindings.h"

#include <GLES2/gl2.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

const uint32 WebGLStorageBindings::maxTextureUnits;

namespace {

// The index of a texture target; 2 for one that binds nothing.
int targetIndex(uint32 target) {
    return target == GL_TEXTURE_2D ? 0 : target == GL_TEXTURE_CUBE_MAP ? 1 : 2;
}

} // namespace

SPWebGLStorage WebGLStorageBindings::lookUp(const Binding& binding, uint32 boundName) {
    return boundName != 0 && binding.name == boundName ? binding.storage.lock() : SPWebGLStorage();
}

void WebGLStorageBindings::forgetIn(Binding& binding, const WebGLStorage* storage) {
    // Resetting the binding also puts its name to 0, so lookUp gives nothing for the old name even
    // while others still hold the storage.
    if (binding.storage.lock().get() == storage) {
        binding = Binding();
    }
}

void WebGLStorageBindings::bindTexture(uint32 unit, uint32 target, uint32 name, const SPWebGLStorage& storage) {
    const int index = targetIndex(target);
    if (index > 1 || unit >= maxTextureUnits) {
        return; // GL binds nothing; a lookup there finds nothing
    }
    std::vector<Binding>& units = textureUnits[index];
    // Entries reach up to the highest unit bound: unit 5 on an empty list makes six, with 0 to 4
    // unnamed. The check above limits the list to maxTextureUnits.
    if (units.size() <= unit) {
        units.resize(unit + 1);
    }
    units[unit].name = name;
    units[unit].storage = storage;
}

SPWebGLStorage WebGLStorageBindings::texture(uint32 unit, uint32 target, uint32 boundName) {
    const int index = targetIndex(target);
    if (index > 1) {
        return SPWebGLStorage();
    }
    // One default storage per target serves all units and is made on first request, so unit does
    // not matter here.
    if (boundName == 0) {
        if (!defaultTextures[index]) {
            defaultTextures[index] = std::make_shared<WebGLStorage>();
        }
        return defaultTextures[index];
    }
    const std::vector<Binding>& units = textureUnits[index];
    return unit < units.size() ? lookUp(units[unit], boundName) : SPWebGLStorage();
}

void WebGLStorageBindings::bindRenderbuffer(uint32 name, const SPWebGLStorage& storage) {
    renderbufferBinding.name = name;
    renderbufferBinding.storage = storage;
}

SPWebGLStorage WebGLStorageBindings::renderbuffer(uint32 boundName) const {
    return lookUp(renderbufferBinding, boundName);
}

void WebGLStorageBindings::bindBuffer(uint32 target, uint32 name, const SPWebGLStorage& storage) {
    Binding* const binding = target == GL_ARRAY_BUFFER           ? &arrayBuffer
                             : target == GL_ELEMENT_ARRAY_BUFFER ? &elementArrayBuffer
                                                                 : nullptr;
    if (binding != nullptr) {
        binding->name = name;
        binding->storage = storage;
    }
}

SPWebGLStorage WebGLStorageBindings::buffer(uint32 target, uint32 boundName) const {
    // Any target but GL_ARRAY_BUFFER reads the element array binding, so the caller must pass one
    // of the two.
    return lookUp(target == GL_ARRAY_BUFFER ? arrayBuffer : elementArrayBuffer, boundName);
}

void WebGLStorageBindings::bindFramebuffer(uint32 name, const SPWebGLAttachments& attachments) {
    framebufferName = name;
    framebufferAttachments = attachments;
}

SPWebGLAttachments WebGLStorageBindings::framebuffer(uint32 boundName) const {
    return boundName != 0 && framebufferName == boundName ? framebufferAttachments.lock() : SPWebGLAttachments();
}

void WebGLStorageBindings::forget(const WebGLStorage* storage) {
    for (std::vector<Binding>& units : textureUnits) {
        for (Binding& binding : units) {
            forgetIn(binding, storage);
        }
    }
    forgetIn(renderbufferBinding, storage);
    forgetIn(arrayBuffer, storage);
    forgetIn(elementArrayBuffer, storage);
}

// This drops the default textures' storages too; the next lookup of name 0 makes a new one with
// nothing charged.
void WebGLStorageBindings::clear() {
    *this = WebGLStorageBindings();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
