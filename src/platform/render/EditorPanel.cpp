/*
 * Draws an in-game editor with Dear ImGui: one window shows the scene as a tree, and a second
 * shows the selected object's settings, which are changed on the live objects at once. A click in
 * the tree sets the selection held in State, and DrawObject applies each change and records its
 * key in the edit set. Save then hands WriteBackObject a test against that set, so the writer can
 * ask what was touched. Loading a scene drops the selection and the edits. While the panel is
 * hidden, ImGui gets neither events nor frames.
 */
#include "platform/render/EditorPanel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/data/Content.h"
#include "platform/data/DataError.h"
#include "platform/data/Reflection.h"
#include "platform/data/SceneWriter.h"
#include "platform/math/Mathf.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/render/Window.h"

namespace engine {

// Holds the panel's state between frames, since ImGui's widgets are declared anew on each one. The
// world is held by reference and must outlive the panel, whose destructor unsubscribes from it.
struct EditorPanel::State {
    World& world;
    ComponentLabel label;
    bool visible = false;
    Ref<GameObject> selected;
    // What the level maker edited, by owner: written back by the save button. Owners are
    // identified by their object's instance id (never reused within a process) and, for a
    // component, its place on the object.
    std::set<std::string> edits;
    // The outcome of the last save; only Save writes it, so it stays on show until the next one.
    std::string status;
    Event<Scene&>::Id loadedSubscription = 0;

    State(World& w, ComponentLabel l) : world(w), label(std::move(l)) {}

    // Builds the text that stands for one edit. The name of object 12 gives "12/name", and the
    // enabled flag of its third component gives "12#2/enabled". Because the place is counted
    // afresh on each call, a component must keep its place between an edit and the save for the
    // two keys to match.
    static std::string Key(const Object& owner, std::string_view what) {
        std::string key;
        if (auto* go = dynamic_cast<const GameObject*>(&owner)) {
            key = std::to_string(go->instanceId());
        } else if (auto* c = dynamic_cast<const Component*>(&owner)) {
            const auto& all = c->gameObject().components();
            std::size_t place = 0;
            while (place < all.size() && all[place].get() != c) ++place;
            key = std::to_string(c->gameObject().instanceId()) + "#" + std::to_string(place);
        }
        return key + "/" + std::string(what);
    }
    // Keys are compared whole, so the word given here must be the very one WriteBackObject asks
    // about.
    void Edited(const Object& owner, std::string_view what) { edits.insert(Key(owner, what)); }

    void DrawTree(Transform& t) {
        GameObject& go = t.gameObject();
        ImGuiTreeNodeFlags flags =
            ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        if (t.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
        if (selected.get() == &go) flags |= ImGuiTreeNodeFlags_Selected;
        // The push and the pop below hang on the same condition and must stay matched; nothing
        // between them changes the object's active state.
        if (!go.activeInHierarchy())
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
        // The node's identity is the instance id, not the name, so objects of the same name open
        // separately and a rename leaves the node open.
        bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(go.instanceId()), flags, "%s",
                                      go.name().c_str());
        if (!go.activeInHierarchy()) ImGui::PopStyleColor();
        // This asks about the last item drawn, so it has to come before the children. A click on
        // the arrow only opens or closes the node and leaves the selection alone.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected = &go;
        if (open) {
            for (Transform* child : t.children()) DrawTree(*child);
            ImGui::TreePop();
        }
    }

    // One field, editable where the loader's format can hold it; true when it changed.
    bool DrawField(const FieldInfo& f, void* m, const char* label) {
        switch (f.kind) {
            case FieldKind::Bool:
                return ImGui::Checkbox(label, static_cast<bool*>(m));
            case FieldKind::Int:
                return ImGui::DragInt(label, static_cast<int*>(m));
            case FieldKind::Float:
                return ImGui::DragFloat(label, static_cast<float*>(m), 0.05f);
            case FieldKind::String:
                return ImGui::InputText(label, static_cast<std::string*>(m));
            case FieldKind::Enum: {
                // A value with no named member shows as "?" and stays as it is until a member is
                // picked. Picking the current member again still counts as a change.
                int value = f.getEnum(m);
                const std::string* current = f.enumInfo->NameOf(value);
                bool changed = false;
                if (ImGui::BeginCombo(label, current ? current->c_str() : "?")) {
                    for (const auto& [name, v] : f.enumInfo->members)
                        if (ImGui::Selectable(name.c_str(), v == value)) {
                            f.setEnum(m, v);
                            changed = true;
                        }
                    ImGui::EndCombo();
                }
                return changed;
            }
            case FieldKind::Vector2:
                // ImGui writes through this pointer as an array of floats, so the vector's
                // components must lie side by side, starting at x. The Vector3 and Color cases
                // rest on the same layout.
                return ImGui::DragFloat2(label, &static_cast<Vector2*>(m)->x, 0.05f);
            case FieldKind::Vector3:
                return ImGui::DragFloat3(label, &static_cast<Vector3*>(m)->x, 0.05f);
            case FieldKind::Quaternion: {
                auto& q = *static_cast<Quaternion*>(m);
                Vector3 e = Mathf::EulerAngles(q);
                // The quaternion is rebuilt only on a real drag; converting to angles and back
                // each frame could let the rotation drift by rounding.
                if (!ImGui::DragFloat3(label, &e.x, 0.5f)) return false;
                q = Mathf::Euler(e);
                return true;
            }
            case FieldKind::Color:
                return ImGui::ColorEdit4(label, &static_cast<Color*>(m)->r);
            case FieldKind::AssetRef: {
                const Asset* a = f.getAsset(m);
                // The joined string is a temporary that lives to the end of this full expression,
                // long enough for ImGui to copy its text.
                ImGui::LabelText(label, "%s", a ? ("asset:" + a->assetPath()).c_str() : "none");
                return false;
            }
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
            case FieldKind::SceneEvent:
                ImGui::LabelText(label, "(reference: edit it in the file)");
                return false;
            case FieldKind::Struct: {
                bool changed = false;
                if (ImGui::TreeNode(label)) {
                    // The |= always makes the call, so fields after a changed one are still drawn;
                    // a short-circuiting || would skip them for that frame.
                    for (const FieldInfo& inner : f.structType()->fields)
                        changed |= DrawField(inner, inner.address(m), inner.name.c_str());
                    ImGui::TreePop();
                }
                return changed;
            }
            case FieldKind::List: {
                bool changed = false;
                std::size_t n = f.listSize(m);
                // The label alone is the node's identity and the count is only shown text, so
                // resizing the list does not close it.
                if (ImGui::TreeNode(label, "%s [%zu]", label, n)) {
                    for (std::size_t i = 0; i < n; ++i) {
                        ImGui::PushID(static_cast<int>(i));
                        std::string item = "[" + std::to_string(i) + "]";
                        changed |= DrawField(*f.element, f.listAt(m, i), item.c_str());
                        ImGui::PopID();
                    }
                    // Resizing waits until all the items are drawn, as it may move them in memory.
                    // With three items, "+" leaves four and "-" leaves two; an empty list gets no
                    // "-" button.
                    if (ImGui::SmallButton("+")) {
                        f.listResize(m, n + 1);
                        changed = true;
                    }
                    ImGui::SameLine();
                    if (n > 0 && ImGui::SmallButton("-")) {
                        f.listResize(m, n - 1);
                        changed = true;
                    }
                    ImGui::TreePop();
                }
                return changed;
            }
        }
        return false;
    }

    // The widgets here work on local copies, and a change reaches the object through its setters.
    // Component fields further down are instead written in place by DrawField.
    void DrawObject(GameObject& go) {
        std::string name = go.name();
        if (ImGui::InputText("name", &name)) {
            go.SetName(name);
            Edited(go, "name");
        }
        bool active = go.activeSelf();
        if (ImGui::Checkbox("active", &active)) {
            go.SetActive(active);
            Edited(go, "active");
        }
        int layer = go.layer();
        std::string layerName = LayerMask::LayerToName(layer);
        // A number outside 0 to LayerCount - 1 is neither applied nor recorded, and the next frame
        // reads the object's real layer again.
        if (ImGui::InputInt(("layer " + layerName).c_str(), &layer) && layer >= 0 &&
            layer < LayerCount) {
            go.SetLayer(layer);
            Edited(go, "layer");
        }
        Transform& t = go.transform();
        Vector3 p = t.localPosition();
        Vector3 e = Mathf::EulerAngles(t.localRotation());
        Vector3 s = t.localScale();
        // Position, rotation and scale share the key "transform", so an edit to one marks all
        // three as edited.
        if (ImGui::DragFloat3("position", &p.x, 0.05f)) {
            t.SetLocalPosition(p);
            Edited(go, "transform");
        }
        if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) {
            t.SetLocalRotation(Mathf::Euler(e));
            Edited(go, "transform");
        }
        if (ImGui::DragFloat3("scale", &s.x, 0.01f)) {
            t.SetLocalScale(s);
            Edited(go, "transform");
        }
        for (const auto& owned : go.components()) {
            Component& c = *owned;
            const TypeInfo* type = c.GetTypeInfo();
            // Two components of one type have the same header and field names; the address keeps
            // their widgets apart.
            ImGui::PushID(&c);
            if (ImGui::CollapsingHeader(type->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                // The label callback is optional, and an empty line from it draws nothing.
                if (label)
                    if (std::string line = label(c); !line.empty())
                        ImGui::TextColored(ImVec4(1, 0.95f, 0.3f, 1), "%s", line.c_str());
                bool enabled = c.enabled();
                if (ImGui::Checkbox("enabled", &enabled)) {
                    c.SetEnabled(enabled);
                    Edited(c, "enabled");
                }
                void* instance = type->fromComponent(&c);
                // The key takes the name of the top-level field even when the change was deep
                // inside a struct or list, so such a field is marked as a whole.
                for (const FieldInfo& f : type->fields)
                    if (DrawField(f, f.address(instance), f.name.c_str())) Edited(c, f.name);
            }
            ImGui::PopID();
        }
    }

    void Save(GameObject& go) {
        // A child is saved with the top-level object that holds it, as the file nests them.
        GameObject* top = &go;
        while (Transform* parent = top->transform().parent()) top = &parent->gameObject();
        const auto& list = world.buildList();
        int index = top->scene().buildIndex();
        // The build index is what links a scene to its file: with three scenes listed, only 0 to 2
        // can be saved.
        if (index < 0 || index >= static_cast<int>(list.size())) {
            status = "This scene was not loaded from a file.";
            return;
        }
        std::filesystem::path file = ContentRoot() / list[index].file;
        // Failures end up as status text and do not leave the panel. The edits are kept whether or
        // not the write succeeds, so a failed save can be tried again.
        try {
            auto notes =
                WriteBackObject(*top, file, [this](const Object& owner, std::string_view what) {
                    return edits.count(Key(owner, what)) > 0;
                });
            status = "Written to " + list[index].file.generic_string() + ".";
            for (const std::string& n : notes) status += "\n" + n;
        } catch (const DataLoadError& e) {
            status = e.errors.empty() ? e.what() : e.errors.front().ToString();
        } catch (const std::exception& e) {
            status = e.what();
        }
    }
};

// The ImGui context must exist before its settings are touched or either backend starts, and the
// window must already have its OpenGL context.
EditorPanel::EditorPanel(Window& window, World& world, ComponentLabel label)
    : _state(std::make_unique<State>(world, std::move(label))) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // The callback captures this panel, so it must be unsubscribed before the panel goes away.
    _state->loadedSubscription = world.OnSceneLoaded.Subscribe([this](Scene&) {
        _state->selected.reset();
        _state->edits.clear();
    });
}

// Undoes the constructor: the backends shut down while the ImGui context still exists, and the
// window's OpenGL context must still be alive for them to free their resources.
EditorPanel::~EditorPanel() {
    _state->world.OnSceneLoaded.Unsubscribe(_state->loadedSubscription);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Feeds the event to ImGui and returns true when the panel claims it, so the caller can keep it
// from the game. Both capture flags are worked out at the start of an ImGui frame, so they reflect
// the last one drawn.
bool EditorPanel::ProcessEvent(const SDL_Event& event) {
    if (!_state->visible) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

// Hiding keeps the selection and the unsaved edits, so showing the panel again carries on from
// there.
void EditorPanel::Toggle() {
    _state->visible = !_state->visible;
}
bool EditorPanel::visible() const {
    return _state->visible;
}

void EditorPanel::Draw() {
    if (!_state->visible) return;
    // Both backends go before ImGui::NewFrame, which uses the window size, time and input they
    // supply. Returning early above is fine because no frame has been opened yet.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    Scene& scene = _state->world.scene();
    // These figures apply only at first showing, after which the user's own placement holds. The
    // tree spans 10 to 290 across, leaving a gap of 10 before the object window at 300.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(280, 500), ImGuiCond_FirstUseEver);
    ImGui::Begin("Scene");
    ImGui::Text("%s (%zu objects)", scene.name().c_str(), scene.objectCount());
    ImGui::Separator();
    for (GameObject* root : scene.rootObjects()) _state->DrawTree(root->transform());
    ImGui::End();

    // The selection is read after the tree is drawn, so a click shows its object in the same
    // frame.
    if (GameObject* go = _state->selected.get()) {
        ImGui::SetNextWindowPos(ImVec2(300, 10), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(380, 600), ImGuiCond_FirstUseEver);
        ImGui::Begin("Object");
        // Saving comes before the fields are drawn, so it writes the changes of earlier frames,
        // and its status appears at once.
        if (ImGui::Button("Write to the scene file")) _state->Save(*go);
        if (!_state->status.empty()) ImGui::TextWrapped("%s", _state->status.c_str());
        ImGui::Separator();
        _state->DrawObject(*go);
        ImGui::End();
    }

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
