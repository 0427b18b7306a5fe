// Platform answers the page gives differently from the browser's defaults.
mergeInto(LibraryManager.library, {
  // The device pixel ratio, capped: a phone's 3 fills nine times the pixels of 1, and the
  // canvas at 2 already looks sharp while the frame rate holds. The page sets the cap.
  emscripten_get_device_pixel_ratio__proxy: 'sync',
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['maxPixelRatio'] || ratio;
    return Math.min(ratio, cap);
  },
});
