/*
 * Turns shape names and shader variants into GL buffers and linked programs on first request, then
 * answers from maps. A failed request is stored as a null entry, so DrawList::build can ask again
 * each frame without repeating the work. mesh() uploads each level of detail and links them from
 * finest to coarsest; program() reduces the variant, compiles, links and looks up uniforms. The
 * maps own the objects and callers get raw pointers, valid until clear(). The GL context must be
 * current for building and for destruction.
 */
#include "render/GpuResources.h"

#include <cstddef>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "app/ProcessMemory.h"
#include "log/Log.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshFile.h"
#include "render/ShaderCompile.h"
#include "scene/Assets.h"

GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
}

// GL ignores program 0. This also frees the program object when a build fails, as program() then
// drops its unique_ptr.
ShaderProgram::~ShaderProgram() { glDeleteProgram(id); }

// Invalidates each GpuMesh and ShaderProgram pointer handed out, including those in a DrawList's
// batches. warned_ stays, so a name already reported as unknown is not logged again after a
// rebuild.
void GpuResources::clear() {
    meshes_.clear();
    coarse_.clear();
    programs_.clear();
}

GpuMesh* GpuResources::mesh(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
    // A primitive's name, or the path of a mesh the content tools made (kept by the asset cache
    // while its levels are uploaded; the GPU keeps its own copy).
    std::shared_ptr<MeshFile> file;
    std::string error;
    if (Mesh::levels(name).empty() && MeshFile::isPath(name)) file = Assets::get<MeshFile>(name, error);
    // The shared pointer stays in scope to the end of the function, because the levels may refer
    // into the file.
    const std::vector<MeshLevel>& levels = file ? file->levels() : Mesh::levels(name);
    if (levels.empty()) {
        // insert().second is true only the first time. The prefix keeps mesh and shader names
        // apart in the shared set.
        if (warned_.insert("mesh:" + name).second)
            Log::line(error.empty() ? "MeshRenderer: unknown mesh '" + name + "' is not drawn" : "MeshRenderer: " + error + "; not drawn");
        meshes_[name] = nullptr;
        return nullptr;
    }
    // Coarsest first, so each level can point at the next coarser one.
    GpuMesh* coarser = nullptr;
    // Stops before index 0, which is uploaded below as the finest. With three levels it visits 2,
    // then 1, giving the chain 0 to 1 to 2 to null; with one level it does not run.
    for (size_t i = levels.size(); i-- > 1;) {
        coarse_.push_back(upload(*levels[i].data));
        coarse_.back()->outlineError = levels[i].outlineError;
        coarse_.back()->coarser = coarser;
        coarser = coarse_.back().get();
    }
    auto m = upload(*levels.front().data);
    m->outlineError = levels.front().outlineError;
    m->coarser = coarser;
    return (meshes_[name] = std::move(m)).get();
}

std::unique_ptr<GpuMesh> GpuResources::upload(const MeshData& data) {
    auto m = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &m->vao);
    glGenBuffers(1, &m->vbo);
    glGenBuffers(1, &m->ebo);
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound here and unbound before another
    // element buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // Four model columns, three normal columns and one tint make eight slots; divisor 1 advances
    // them once per instance, not per vertex.
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m->indexCount = static_cast<int>(data.indices.size());
    m->radius = data.radius;
    // The largest absolute coordinate per axis: x from -2 to 1 gives 2.
    for (const MeshVertex& v : data.vertices) m->halfExtent = glm::max(m->halfExtent, glm::abs(v.position));
    return m;
}

ShaderProgram* GpuResources::program(const std::string& shader, const shaders::Variant& asked) {
    const std::string name = Material::knownShader(shader) ? shader : "lit";
    if (name != shader && warned_.insert("shader:" + shader).second)
        Log::line("Material: unknown shader '" + shader + "', drawn with 'lit'");
    // Each program the driver keeps costs about 1 MB: one for what the shader actually uses.
    const shaders::Variant variant = shaders::usedBy(name, asked);
    // Built from the reduced variant, so requests that differ only in unused settings share one
    // program, and DrawList can batch them by pointer. The letters keep the numbers apart: 1 and
    // 12 lights give d1p12, 11 and 2 give d11p2.
    const std::string key = fmt::format("{}/{}{}{}d{}p{}s{}{}", name, variant.detail, variant.vertexLighting ? "v" : "p", variant.textured ? "t" : "c",
                                        variant.dirLights, variant.pointLights, variant.shadowSoftness, variant.overdraw ? "o" : "");
    if (auto it = programs_.find(key); it != programs_.end()) return it->second.get();
    std::string error;
    const GLuint vs = shaders::compileStage(GL_VERTEX_SHADER, shaders::vertexSource(name, variant), error);
    // Skipped after a vertex failure, so the error logged is the first one.
    const GLuint fs = vs ? shaders::compileStage(GL_FRAGMENT_SHADER, shaders::fragmentSource(name, variant), error) : 0;
    auto p = std::make_unique<ShaderProgram>();
    p->id = glCreateProgram();
    if (vs && fs) {
        glAttachShader(p->id, vs);
        glAttachShader(p->id, fs);
        glLinkProgram(p->id);
        GLint ok = 0;
        glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
            error = log;
        }
    }
    // Attached shaders are only marked for deletion here; GL frees them once the program goes.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!error.empty()) {
        Log::line("Shader '" + name + "' does not build: " + error);
        programs_[key] = nullptr;
        return nullptr;
    }
    // Building a program leaves the driver's compiler scratch (a few MB) free inside the heap.
    ProcessMemory::returnFreePages();
    const GLuint id = p->id;
    // GL ignores uniform writes to location -1, so a name the variant dropped needs no special
    // case.
    auto loc = [id](const char* n) { return glGetUniformLocation(id, n); };
    p->lit = shaders::isLit(name);
    p->bend = shaders::bends(name);
    p->view = loc("uView");
    p->proj = loc("uProj");
    p->color = loc("uColor");
    p->tex = loc("uMainTex");
    p->ambient = loc("uAmbient");
    p->fogColor = loc("uFogColor");
    p->fog = loc("uFog");
    p->eye = loc("uEye");
    p->dirToLight = loc("uDirToLight");
    p->dirColor = loc("uDirColor");
    p->pointPosRange = loc("uPointPosRange");
    p->pointColor = loc("uPointColor");
    p->qOffset = loc("_QOffset");
    p->dist = loc("_Dist");
    p->countStep = loc("uCountStep");
    p->shadowMap = loc("uShadowMap");
    p->shadowMatrix = loc("uShadowMatrix");
    p->shadowBias = loc("uShadowBias");
    p->shadowSpread = loc("uShadowSpread");
    return (programs_[key] = std::move(p)).get();
}
