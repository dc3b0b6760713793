#include "render/UiLayer.h"

#include <cmath>
#include <cstring>

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "render/ScreenPass.h"
#include "render/Texture.h"

namespace {
template <class T>
void put(std::vector<uint8_t>& out, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}
void putBytes(std::vector<uint8_t>& out, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + bytes);
}
}  // namespace

// How many times over the UI's triangles cover a `width` x `height` screen.
float UiLayer::coverage(const ImDrawData& data, int width, int height) {
    double area = 0;
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        const ImDrawVert* v = list.VtxBuffer.Data;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
            for (unsigned t = 0; t + 2 < cmd.ElemCount; t += 3) {
                const ImVec2 a = v[cmd.VtxOffset + idx[t]].pos, b = v[cmd.VtxOffset + idx[t + 1]].pos,
                             c = v[cmd.VtxOffset + idx[t + 2]].pos;
                area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
            }
        }
    }
    return static_cast<float>(area / (static_cast<double>(width) * height));
}

bool UiLayer::sameAsLast(const ImDrawData& data, int width, int height) {
    now_.clear();
    put(now_, width);
    put(now_, height);
    put(now_, data.DisplayPos);
    put(now_, data.DisplaySize);
    put(now_, data.FramebufferScale);
    put(now_, Texture::uploads());  // a texture drawn with the same name may hold new pixels
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        put(now_, list.VtxBuffer.Size);
        putBytes(now_, list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        put(now_, list.IdxBuffer.Size);
        putBytes(now_, list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            put(now_, cmd.ClipRect);
            put(now_, cmd.TextureId);
            put(now_, cmd.VtxOffset);
            put(now_, cmd.IdxOffset);
            put(now_, cmd.ElemCount);
            put(now_, cmd.UserCallback);
            put(now_, cmd.UserCallbackData);
        }
    }
    const bool same = now_.size() == last_.size() && std::memcmp(now_.data(), last_.data(), now_.size()) == 0;
    now_.swap(last_);
    return same;
}

void UiLayer::draw(ImDrawData& data, int width, int height, ScreenPass& screen) {
    fromLayer_ = false;
    // The layer costs a clear and a laying over of the whole screen: worth it for a UI that
    // covers it at least once (the menu's panels), not for a few counters over the run.
    if (!sameAsLast(data, width, height) || (!layerHolds_ && coverage(data, width, height) < kLayerCoverage)) {
        if (!layerHolds_) layer_.reset();  // not kept for a UI that does not use it
        layerHolds_ = false;
        ImGui_ImplOpenGL3_RenderDrawData(&data);
        return;
    }
    if (!layerHolds_) {
        GLint window = 0;  // read first: making a target binds it
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
        if (!layer_ || layer_->width() != width || layer_->height() != height)
            layer_ = std::make_unique<RenderTarget>(width, height, 0, false);
        glBindFramebuffer(GL_FRAMEBUFFER, layer_->fbo());
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(&data);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
        layerHolds_ = true;
    }
    screen.layOver(layer_->colorTexture(), width, height);
    fromLayer_ = true;
}

void UiLayer::clear() {
    layer_.reset();
    layerHolds_ = false;
    last_.clear();
}
