// Marks the time while the back end shows the layer's state in widgets. The widgets' signals
// during that time are the back end's own doing, not the user's, and are not reported back.
#ifndef QUILLAN_PLATFORM_GTK_SHOWING_LAYER_STATE_H_
#define QUILLAN_PLATFORM_GTK_SHOWING_LAYER_STATE_H_

namespace quillan::platform::gtk {

class ShowingLayerState {
 public:
  ShowingLayerState() { ++depth_; }
  ~ShowingLayerState() { --depth_; }
  ShowingLayerState(const ShowingLayerState&) = delete;
  ShowingLayerState& operator=(const ShowingLayerState&) = delete;

  static bool Active() { return depth_ > 0; }

 private:
  // Widgets live on the GTK thread only.
  static inline thread_local int depth_ = 0;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_SHOWING_LAYER_STATE_H_
