;;; eglot_test.el --- Emacs 28 with eglot 1.9 and tirvak lsp  -*- lexical-binding: t -*-
;; A C file with misspellings in its comments gets their diagnostics through
;; flymake; the first code action (the first suggestion) is applied; a word
;; is added to the user dictionary through the server's command, and its
;; diagnostic goes.  Run: emacs --batch -Q -l eglot_test.el, with
;; TIRVAK_PROGRAM naming the program.
(require 'package)
;; Debian's elpa-eglot and what it needs (project, xref) live here.
(add-to-list 'package-directory-list "/usr/share/emacs/site-lisp/elpa")
(package-initialize)
(require 'eglot)
(require 'cl-lib)

(defvar tirvak-dir (make-temp-file "tirvak-eglot-" t))
(defvar tirvak-personal (expand-file-name "words.dic" tirvak-dir))
(setenv "HOME" tirvak-dir)
(setq eglot-server-programs
      `((c-mode . (,(getenv "TIRVAK_PROGRAM") "-p" ,tirvak-personal "lsp"))))
(setq eglot-sync-connect t)

(defun tirvak-fail (format &rest args)
  (princ (concat "FAIL " (apply #'format format args) "\n") #'external-debugging-output)
  (kill-emacs 1))

(defun tirvak-words ()
  "The words of the diagnostics, once each has its suggestions."
  (let ((diags (flymake-diagnostics)))
    (when (cl-every (lambda (d)
                      (let ((lsp (cdr (assoc 'eglot-lsp-diag (eglot--diag-data d)))))
                        (plist-get (plist-get lsp :data) :suggestions)))
                    diags)
      (mapconcat (lambda (d)
                   (plist-get (plist-get (cdr (assoc 'eglot-lsp-diag (eglot--diag-data d))) :data) :word))
                 (sort diags (lambda (a b) (< (flymake-diagnostic-beg a) (flymake-diagnostic-beg b))))
                 " "))))

(defun tirvak-await (expected what)
  (let ((deadline (+ (float-time) 20)))
    (while (and (not (equal (tirvak-words) expected)) (< (float-time) deadline))
      ;; Eglot sends edits from an idle timer, which a batch Emacs never runs.
      (eglot--signal-textDocument/didChange)
      (flymake-start)
      (accept-process-output nil 0.1))
    (unless (equal (tirvak-words) expected)
      (tirvak-fail "%s: got %S, expected %S" what (tirvak-words) expected))))

(let ((file (expand-file-name "main.c" tirvak-dir)))
  (with-temp-file file
    (insert "/* The wrods of a comment, and Glorbix. */\nint main(void) { return 0; }\n"))
  (find-file file)
  (c-mode)
  (apply #'eglot (eglot--guess-contact))
  (unless (eglot-current-server) (tirvak-fail "no server"))
  (flymake-mode 1)
  (tirvak-await "wrods Glorbix" "the first diagnostics")

  ;; The first code action at the first misspelling: its first suggestion.
  (let* ((diag (car (sort (flymake-diagnostics (point-min) (line-end-position))
                          (lambda (a b) (< (flymake-diagnostic-beg a) (flymake-diagnostic-beg b))))))
         (actions (eglot-code-actions (flymake-diagnostic-beg diag) (flymake-diagnostic-end diag)))
         (first (car actions)))
    (unless (plist-get first :edit) (tirvak-fail "the first action is no edit: %S" first))
    (eglot--apply-workspace-edit (plist-get first :edit)))
  (unless (equal (buffer-substring (point-min) (line-end-position))
                 "/* The words of a comment, and Glorbix. */")
    (tirvak-fail "the edit made %S" (buffer-substring (point-min) (line-end-position))))
  (tirvak-await "Glorbix" "after the replacement")

  ;; Glorbix to the user dictionary, through the action's command.
  (goto-char (point-min))
  (search-forward "Glorbix")
  (let* ((actions (eglot-code-actions (match-beginning 0) (match-end 0)))
         (add (cl-find-if (lambda (a)
                            (equal (plist-get (plist-get a :command) :command) "tirvak.addToUserDictionary"))
                          actions)))
    (unless add (tirvak-fail "no command to add the word: %S" actions))
    (let ((command (plist-get add :command)))
      (eglot-execute-command (eglot-current-server) (intern (plist-get command :command))
                             (plist-get command :arguments))))
  (tirvak-await "" "after adding the word")
  (eglot-shutdown (eglot-current-server))
  (princ "ok eglot\n")
  (kill-emacs 0))
