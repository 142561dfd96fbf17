// The page around the game: loads the WebAssembly build with a progress bar, keeps the data
// folder in IndexedDB, resumes audio on the first touch, offers full screen, registers the
// service worker, and says plainly what went wrong instead of leaving a blank page.
'use strict';
(function() {
var DATA_DIR = '/keystrike';
// Filled in when dist/ is assembled: the build's version, its files' sizes, and the names
// its files are served under (they carry the hash of their content).
var BUILD = /*BUILD*/ {version: 'dev', sizes: {}, files: {}} /*END*/;
function served(name) {
    return (BUILD.files && BUILD.files[name]) || name;
}

var $ = function(id) {
    return document.getElementById(id);
};
var canvas = $('canvas');

// The game draws at most twice the page's CSS pixels: a phone at 2.6 or 3 device pixels per
// CSS pixel shows nothing sharper beyond that (text is still rasterised at the canvas's own
// size), and every pixel more costs its GPU, or the CPU drawing for it, at each frame. SDL
// reads the ratio from devicePixelRatio, so the game sees it capped.
var MAX_PIXEL_RATIO = 2;
(function() {
    var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
        Object.getOwnPropertyDescriptor(Object.getPrototypeOf(window), 'devicePixelRatio');
    if (!own || !own.get) return;
    try {
        Object.defineProperty(window, 'devicePixelRatio', {
            configurable: true,
            get: function() {
                return Math.min(MAX_PIXEL_RATIO, own.get.call(window) || 1);
            }
        });
    } catch (e) {
        // A browser that does not let it be changed draws at its full ratio.
    }
})();
var started = false;

// The page's own texts in the browser's language: Russian for a browser that asks for it
// first, English otherwise (the game's texts follow the game's own setting).
var russian = /^ru\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || '');
function say(ru, en) {
    return russian ? ru : en;
}
if (russian) {
    document.documentElement.lang = 'ru';
    $('status').textContent = 'Загрузка…';
    $('fullscreen').title = 'Во весь экран';
    $('fullscreen').setAttribute('aria-label', 'Во весь экран');
}
function couldNotLoad(what) {
    return say('Keystrike не загрузился (' + what + '). Проверьте соединение и обновите страницу.',
               'Keystrike could not be loaded (' + what + '). Check the connection and reload.');
}

function problem(text) {
    $('loading').style.display = 'none';
    $('problem-text').textContent = text;
    $('problem').style.display = 'flex';
}

var noticeTimer = 0;
function notice(text) {
    var n = $('notice');
    n.textContent = text;
    n.style.display = 'block';
    n.style.opacity = '1';
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function() {
        n.style.opacity = '0';
    }, 6000);
}

// The game's own WebGL context, made here: the check that WebGL works is the context the game
// then draws with (Module.preinitializedWebGLContext), so it is made once, by the page's
// script as it starts (the files it preloads are already on their way), not inside the
// game's start. The attributes are the ones the game's SDL asks for: no alpha, no
// antialiasing, a depth buffer, no stencil. An opaque canvas would show black under the
// loading screen until the game draws: it shows the page's background colour, and the
// context's clear colour is left as a new context has it.
var GAME_CONTEXT = {alpha: false, antialias: false, depth: true, stencil: false,
                    premultipliedAlpha: true, preserveDrawingBuffer: false};
function gameWebGL() {
    try {
        if (!window.WebGLRenderingContext) return null;
        var gl = canvas.getContext('webgl', GAME_CONTEXT) ||
            canvas.getContext('experimental-webgl', GAME_CONTEXT);
        if (gl) {
            gl.clearColor(11 / 255, 16 / 255, 38 / 255, 1);  // #0b1026, as index.html's
            gl.clear(gl.COLOR_BUFFER_BIT);
            gl.clearColor(0, 0, 0, 0);
        }
        return gl;
    } catch (e) {
        return null;
    }
}
// The extensions the game's GL layer turns on as it takes the context (all but the debug
// and lose-context ones), turned on beforehand while the files download, a few
// milliseconds' worth per task: each costs the browser a moment, and the page stays
// responsive between them.
function enableExtensions(gl) {
    var names = (gl.getSupportedExtensions() || []).filter(function(name) {
        return name.indexOf('lose_context') < 0 && name.indexOf('debug') < 0;
    });
    (function some() {
        var until = performance.now() + 8;
        while (names.length && performance.now() < until) gl.getExtension(names.shift());
        if (names.length) setTimeout(some, 0);
    })();
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    problem(say(
        'Этот браузер не запускает WebAssembly, а без него Keystrike не работает. Подойдёт свежий Chrome, Firefox, Safari или Edge.',
        'This browser cannot run WebAssembly, which Keystrike needs. A current Chrome, Firefox, Safari or Edge runs it.'));
    return;
}
var gl = gameWebGL();
if (!gl) {
    problem(say(
        'В этом браузере WebGL выключен или его нет, а Keystrike рисует через него. Включите аппаратное ускорение или попробуйте другой браузер.',
        'This browser has WebGL switched off or missing, and Keystrike draws with it. Turn on hardware acceleration or try another browser.'));
    return;
}

// --- Progress over the two big downloads, both fetched here. -------------------------
var received = {}, expected = BUILD.sizes;
function showProgress() {
    var got = 0, total = 0;
    for (var name in expected) {
        total += expected[name];
        got += Math.min(received[name] || 0, expected[name]);
    }
    if (total > 0) $('bar').firstChild.style.width = (100 * got / total).toFixed(1) + '%';
}
function download(name) {
    return fetch(served(name)).then(function(response) {
        if (!response.ok)
            throw new Error(name + ': ' + response.status + ' ' + response.statusText);
        if (!response.body || !response.body.getReader) return response.arrayBuffer();
        var reader = response.body.getReader(), chunks = [], length = 0;
        function pump() {
            return reader.read().then(function(part) {
                if (part.done) {
                    var bytes = new Uint8Array(length), at = 0;
                    chunks.forEach(function(c) {
                        bytes.set(c, at);
                        at += c.length;
                    });
                    return bytes.buffer;
                }
                chunks.push(part.value);
                length += part.value.length;
                received[name] = length;
                showProgress();
                return pump();
            });
        }
        return pump();
    });
}

// --- The game's later code: what its first frame does not run (the battle, the menus'
// other screens, statistics...) comes in a second file, fetched and compiled once that
// frame shows. The game waits for it before its next frame (browser_runner.cpp); a call
// into it before then (a page that was very quick to be touched) fetches it at once,
// holding the page until it is there.
var LATE_CODE = BUILD.files && BUILD.files['keystrike-late.wasm'];
var lateCode = null;  // its instance, once made
function startLateCode(module) {
    if (!lateCode) lateCode = new WebAssembly.Instance(module, {primary: Module.asm});
    Module.lateCodeReady = true;
    if (Module._keystrike_wake) Module._keystrike_wake();
}
function loadLateCode() {
    if (!LATE_CODE) {
        // A build in one part, or one that records what runs before the game goes on.
        Module.lateCodeReady = !BUILD.holdLateCode;
        return;
    }
    download('keystrike-late.wasm')
        .then(function(bytes) {
            return WebAssembly.compile(bytes);
        })
        .then(function(module) {
            // In a task of its own: compiling ran beside the page, making the instance
            // patches the game's function table.
            setTimeout(function() {
                startLateCode(module);
                Module.lateCodeReadyMs = performance.now();
            }, 0);
        })
        .catch(function(e) {
            if (!lateCode) problem(couldNotLoad(e.message));
        });
}
// The early call: the file at once, synchronously, as bytes in a string (a synchronous
// request cannot ask for an array buffer), compiled on the spot.
function lateCodeNow() {
    Module.lateCodeCalledEarly = (Module.lateCodeCalledEarly || 0) + 1;
    if (lateCode) return;
    var xhr = new XMLHttpRequest();
    xhr.open('GET', LATE_CODE, false);
    xhr.overrideMimeType('text/plain; charset=x-user-defined');
    xhr.send();
    if (xhr.status !== 200) {
        problem(couldNotLoad('keystrike-late.wasm: ' + xhr.status));
        throw new Error('keystrike-late.wasm: ' + xhr.status);
    }
    var text = xhr.responseText, bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    startLateCode(new WebAssembly.Module(bytes));
}

// --- Saves: the data folder is IndexedDB, copied in before main and back after writes.
var storageOk = true, syncing = false, syncAgain = false;
function storageLost(why) {
    if (!storageOk) return;
    storageOk = false;
    console.warn('keystrike: storage unavailable:', why);
    notice(say(
        'Этот браузер не даёт игре сохраняться (приватный режим?). Играть можно, но монеты и настройки не сохранятся.',
        'This browser does not let the game save here (private mode?). You can play, but coins and settings will not be kept.'));
}
function writeBack() {
    if (!storageOk) return;
    if (syncing) {
        syncAgain = true;
        return;
    }
    syncing = true;
    Module.FS.syncfs(false, function(err) {
        syncing = false;
        if (err) {
            storageLost(err);
            return;
        }
        Module.savedCount = (Module.savedCount || 0) + 1;
        if (syncAgain) {
            syncAgain = false;
            writeBack();
        }
    });
}

// Command-line options for tests and tools: ?arg=--report&arg=/report.json ...
var args = ['--data-dir', DATA_DIR];
new URLSearchParams(location.search).getAll('arg').forEach(function(a) {
    args.push(a);
});

var Module = window.Module = {
    version: BUILD.version,  // which build runs, for support and for the tests
    canvas: canvas,
    preinitializedWebGLContext: gl,
    arguments: args,
    noInitialRun: false,
    print: function(text) {
        console.log(text);
    },
    printErr: function(text) {
        console.warn(text);
    },
    setStatus: function() {},
    locateFile: function(path) {
        return served(path);
    },
    // The name a file of the build is served under (the game fetches its sound packs so).
    servedName: served,
    preRun: [function() {
        var FS = Module.FS;
        FS.mkdir(DATA_DIR);
        try {
            if (!window.indexedDB) throw new Error('no IndexedDB');
            FS.mount(Module.IDBFS || FS.filesystems.IDBFS, {}, DATA_DIR);
        } catch (e) {
            storageLost(e);
            return;
        }
        Module.addRunDependency('keystrike-saves');
        var done = false;
        var finish = function(err) {
            if (done) return;
            done = true;
            if (err) storageLost(err);
            Module.removeRunDependency('keystrike-saves');
        };
        // A browser that never answers (some private modes) must not keep the game waiting.
        setTimeout(function() {
            finish('IndexedDB did not answer');
        }, 4000);
        FS.syncfs(true, finish);
    }],
    onStorageWritten: writeBack,
    storageBusy: function() {
        return syncing || syncAgain;
    },
    storageWorks: function() {
        return storageOk;
    },
    onFirstFrame: function() {
        started = true;
        Module.firstFrameMs = performance.now();
        $('loading').style.display = 'none';
        offerFullscreen();
        loadLateCode();
    },
    loadSplitModule: lateCodeNow,
    // The sound packs came (or could not be had): nothing more is downloaded.
    onLateFilesDone: function() {
        registerServiceWorker();
    },
    onRunFinished: function(code) {
        Module.exitCode = code;
    },
    onAbort: function(what) {
        problem(say('Keystrike остановился: ' + what + '. Обновите страницу, чтобы начать снова.',
                    'Keystrike stopped: ' + what + '. Reload the page to start again.'));
    }
};
window.addEventListener('error', function(e) {
    if (!started)
        problem(say(
            'Keystrike не запустился: ' + (e.message || 'ошибка') + '. Обновите страницу, чтобы попробовать снова.',
            'Keystrike could not start: ' + (e.message || 'an error') + '. Reload the page to try again.'));
});

// --- Audio: browsers keep it silent until the first touch or key. ----------------------
function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
}
['pointerdown', 'touchend', 'keydown'].forEach(function(type) {
    document.addEventListener(type, resumeAudio, true);
});

// --- Waking the game: a still screen sleeps without animation frames (browser_runner.cpp);
// input, a resize, a turn or a change of visibility wakes it for the next frame.
function wakeGame() {
    if (Module.calledRun && Module._keystrike_wake) Module._keystrike_wake();
}
['keydown', 'keyup', 'pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart',
 'touchmove', 'touchend', 'touchcancel', 'wheel', 'resize', 'orientationchange', 'focus', 'blur'
].forEach(function(type) {
    window.addEventListener(type, wakeGame, {capture: true, passive: true});
});
document.addEventListener('visibilitychange', wakeGame);

// --- Full screen, where the browser allows it and the game is not installed. ----------
// The button sits over the top of the game, so it offers itself for a while only: until
// the first touch of the game or ten seconds, and again after leaving full screen.
var fullscreenTimer = 0;
function fullscreenAllowed() {
    var installed = window.matchMedia &&
        (matchMedia('(display-mode: fullscreen)').matches ||
         matchMedia('(display-mode: standalone)').matches);
    return !installed && document.fullscreenEnabled && document.documentElement.requestFullscreen;
}
function hideFullscreenButton() {
    clearTimeout(fullscreenTimer);
    $('fullscreen').style.display = 'none';
}
function offerFullscreen() {
    if (!fullscreenAllowed() || document.fullscreenElement) return hideFullscreenButton();
    $('fullscreen').style.display = 'block';
    clearTimeout(fullscreenTimer);
    fullscreenTimer = setTimeout(hideFullscreenButton, 10000);
}
$('fullscreen').addEventListener('click', function() {
    hideFullscreenButton();
    document.documentElement.requestFullscreen({navigationUI: 'hide'}).catch(function() {});
    canvas.focus();
});
['pointerdown', 'touchstart'].forEach(function(type) {
    canvas.addEventListener(type, hideFullscreenButton, {passive: true});
});
document.addEventListener('fullscreenchange', function() {
    if (!started) return;
    if (document.fullscreenElement) hideFullscreenButton();
    else offerFullscreen();
});
// The page going hidden stops game time: the game hears it as losing the focus (its
// window is hidden); the animation frames stop as well.

// --- Offline: the service worker keeps this version's files. --------------------------
// Registered once the game has fetched its sound packs, the last files it loads: the
// worker then fills its cache from the browser's HTTP cache instead of downloading the
// game a second time, and its own work does not slow the game's first visit. A new
// version found then takes over for the next start.
function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function(e) {
        console.warn('keystrike: no service worker:', e);
    });
}

// --- One game across tabs. -------------------------------------------------------------
// The saves of every tab of this site live in one IndexedDB, and each tab writes its own
// idea of the coins over the other's: like the desktop game's lock on its data folder, a
// tab plays only while it holds the site's lock (Web Locks), for as long as it is open. A
// second tab says so and starts by itself once the first one is closed. A browser without
// Web Locks plays as before.
var GAME_LOCK = 'keystrike-data-folder';
function holdTheGameLock(start) {
    if (!navigator.locks || typeof navigator.locks.request !== 'function') return start();
    var held = function() {
        start();
        return new Promise(function() {});  // never settles: the lock goes with the page
    };
    navigator.locks
        .request(
            GAME_LOCK, {ifAvailable: true},
            function(lock) {
                if (lock) return held();
                problem(say(
                    'Keystrike уже открыт в другой вкладке. Закройте ту вкладку, и игра начнётся здесь.',
                    'Keystrike is already open in another tab. Close that tab and the game starts here.'));
                navigator.locks.request(GAME_LOCK, function() {
                    $('problem').style.display = 'none';
                    $('loading').style.display = '';
                    return held();
                });
            })
        .catch(function(e) {
            console.warn('keystrike: no cross-tab lock:', e);
            start();
        });
}

// --- Start: both downloads, then the game's own loader. --------------------------------
holdTheGameLock(function() {
    var downloads = Promise.all([download('keystrike.wasm'), download('keystrike.data')]);
    setTimeout(function() {
        enableExtensions(gl);
    }, 0);
    downloads
        .then(function(files) {
            Module.wasmBinary = files[0];
            var data = files[1];
            Module.getPreloadedPackage = function() {
                return data;
            };
            $('status').textContent = say('Запуск…', 'Starting…');
            var script = document.createElement('script');
            script.src = served('keystrike.js');
            script.onerror = function() {
                problem(couldNotLoad('keystrike.js'));
            };
            document.body.appendChild(script);
        })
        .catch(function(e) {
            problem(couldNotLoad(e.message));
        });
});
canvas.focus();
})();
