"""What the first frame cost the page, read in the page: the long tasks (over 50 ms) that
blocked it from navigation until then, watched by a PerformanceObserver installed before
the page's own scripts, and the bytes it received before it (compressed, as sent). Also
what the player sees before it: the page's own title screen (its name and the progress
bar, in the page's HTML), told by the browser's first contentful paint, and the bytes
received before that. And when the rest of the game's code, fetched once the first frame
shows, was in place."""

# Installed before the page's scripts (Browser.run_before_page).
WATCH_LONG_TASKS = '''(function() {
  window.longTasks = [];
  try {
    new PerformanceObserver(function(list) {
      list.getEntries().forEach(function(e) { window.longTasks.push([e.startTime, e.duration]); });
    }).observe({type: 'longtask', buffered: true});
  } catch (e) { window.longTasks = null; }
})()'''

# Read once the first frame is up: [long tasks before it as [start ms, duration ms]], bytes
# of the page and of every file that arrived before it.
READ = '''(function() {
  var first = Module.firstFrameMs, bytes = 0, titleBytes = 0;
  var paint = performance.getEntriesByName('first-contentful-paint')[0];
  var title = paint ? paint.startTime : null;
  performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
    .forEach(function(e) {
      if (e.responseEnd <= first) bytes += e.transferSize || 0;
      if (title !== null && e.responseEnd <= title) titleBytes += e.transferSize || 0;
    });
  var tasks = (window.longTasks || []).filter(function(t) { return t[0] < first; });
  return {tasks: tasks, bytes: bytes, watched: window.longTasks !== null, titleMs: title,
          titleBytes: titleBytes, lateMs: Module.lateCodeReadyMs || null};
})()'''


async def read(b):
    """The long tasks before the first frame and the bytes received before it; the time of
    the title screen (None when the browser does not tell it) and the bytes before it; the
    time the rest of the code was in place (read after open_page waited for it)."""
    return await b.evaluate(READ)
