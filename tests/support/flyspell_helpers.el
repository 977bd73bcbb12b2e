;;; flyspell_helpers.el --- What the Emacs tests share: failing with a message,
;;; and the words flyspell has marked.
;; Load with (load (expand-file-name "../support/flyspell_helpers.el"
;;                                   (file-name-directory load-file-name)))
(require 'flyspell)

(defun tirvak-test-fail (format-string &rest args)
  (princ (concat "FAIL: " (apply #'format format-string args) "\n"))
  (kill-emacs 1))

(defun tirvak-test-misspelled ()
  "The words flyspell has marked, in buffer order."
  (let (words)
    (dolist (o (overlays-in (point-min) (point-max)))
      (when (flyspell-overlay-p o)
        (push (cons (overlay-start o) (buffer-substring (overlay-start o) (overlay-end o))) words)))
    (mapcar #'cdr (sort words (lambda (a b) (< (car a) (car b)))))))
