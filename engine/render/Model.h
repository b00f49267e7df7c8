#pragma once
// Models: a glTF 2.0 file read as a tree of nodes, meshes bound to those nodes (a creature's
// skin on its joints, a door's leaf on its hinge), materials and clips; the component that
// places one in a scene and the one that holds an object to a joint.
//
// Every node of a model is a joint: a rigid mesh hangs on its own node with weight 1, so a
// clip that turns a door's node turns the leaf the same way it bends a skinned arm.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/render/Renderer.h"

namespace tx {

/// The most joints (nodes) one model may have: the skinning shader's uniform room on GLES 3.0.
inline constexpr int kMaxModelJoints = 64;

struct ModelNode {
    std::string name;  // unique within the model ("node3" when the file gives none)
    int parent = -1;   // index of the parent node; -1 at the model's root
    Vector3 position;  // rest pose, relative to the parent
    Quaternion rotation;
    Vector3 scale = Vector3::one;
};

/// The triangles of one material.
struct ModelPart {
    std::shared_ptr<Mesh> mesh;  // skinned: its joint indices are node indices
    std::shared_ptr<Material> material;
    /// Per node: the box around the part's vertices that node moves, in the node's rest space
    /// (`inverseBind` applied); `used` false when it moves none. The posed box is built from these.
    struct JointBox {
        Bounds box;
        bool used = false;
    };
    std::vector<JointBox> jointBoxes;
};

class Model : public Asset {
public:
    std::vector<ModelNode> nodes;      // parents before children [Limit: <= kMaxModelJoints]
    std::vector<Matrix4> inverseBind;  // per node: the model's rest space into the node's
    std::vector<ModelPart> parts;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    /// "Armature/Hips/Spine": a node's path below the model's root object, as clips name it.
    std::string nodePath(int node) const;
    /// The node of that name, or -1.
    int nodeNamed(const std::string& name) const;
    std::shared_ptr<AnimationClip> clipNamed(const std::string& name) const;

    /// Reads a .glb or .gltf; nullptr after writing one line of reason to `error`.
    static std::shared_ptr<Model> loadGltf(const std::string& fullPath, std::string& error);
};

/// Draws a model on its object: the model's nodes become child objects of the same names, so
/// clips, state graphs and code move them like any other object, and the skin follows.
class ModelRenderer : public Renderer {
public:
    std::shared_ptr<Model> model;  // a .glb under content/models

    static void describe(Schema<ModelRenderer>& s);
    void created() override;

    Bounds bounds() const override;
    const Mesh* drawMesh() const override;
    int partCount() const override;
    const Mesh* partMesh(int part) const override;
    const Material* partMaterial(int part) const override;
    const float* jointRows(int& count) const override;
    Bounds localBounds(const Mesh& mesh) const override;
    void prepare(Vector3 cameraPosition) override;

    /// The object standing for a node of the model, or nullptr.
    Transform* joint(const std::string& name) const;
    /// Reads the joint objects' poses into the skinning matrices and the posed box. Drawing
    /// does it once a frame; call it after moving joints to read `skinnedVertex` at once.
    void pose();
    /// Where vertex `index` of part `part` is drawn, in the object's own space (tests, tools).
    Vector3 skinnedVertex(int part, size_t index) const;

private:
    void buildJoints();

    std::shared_ptr<Model> m_built;  // the model the joint objects were made for
    std::vector<Ref<Transform>> m_joints;
    std::vector<Matrix4> m_jointModel;  // per node: its pose in the object's space
    std::vector<float> m_rows;          // per node: three rows of its skinning matrix
    Bounds m_posedBounds;
    uint64_t m_posedFrame = ~uint64_t(0);
};

/// Keeps an object on a joint of a model (a torch in a hand, a cable's end on the device's
/// hand): at start it becomes the joint's child, keeping its local pose as the offset.
class JointAttachment : public Behaviour {
public:
    Ref<ModelRenderer> model;
    std::string joint;

    static void describe(Schema<JointAttachment>& s);
    void start() override;
};

class AnimationPlayer;

/// Plays each clip of the object's animation player in turn (a model on show): every
/// `secondsEach` seconds the next one, from the first again after the last.
class ClipCycle : public Behaviour {
public:
    float secondsEach = 4;  // [Limit: > 0]

    static void describe(Schema<ClipCycle>& s);
    void update() override;

private:
    float m_elapsed = 0;
    size_t m_next = 1;
};

}  // namespace tx
